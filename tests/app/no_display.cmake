# Where no display can be opened the app says so in one line naming --headless and exits 2:
# with a video driver that does not exist, and with no X or Wayland display at all (SDL's
# invisible fallback drivers must not count as a display).
foreach(case "SDL_VIDEODRIVER=none-such" "--unset=SDL_VIDEODRIVER")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${case}
                ${APP} --frames 1
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
    if(NOT rc EQUAL 2)
        message(FATAL_ERROR "${case}: exit code ${rc}, expected 2\n${out}${err}")
    endif()
    string(STRIP "${err}" line)
    if(NOT line MATCHES "--headless")
        message(FATAL_ERROR "${case}: the message does not name --headless: ${line}")
    endif()
    if(line MATCHES "\n" OR NOT "${out}" STREQUAL "")
        message(FATAL_ERROR "${case}: expected one line, got:\n${out}${err}")
    endif()
endforeach()

# A headless run draws into an offscreen surface and saves the frame asked for.
set(png "${OUT}/app_headless_demo.png")
file(REMOVE "${png}")
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=SDL_VIDEODRIVER
            ${APP} --headless --scene demo --window 480x270 --screenshot ${png}
            --screenshot-frame 2
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "exit code ${rc}\n${err}")
endif()
if(NOT EXISTS "${png}")
    message(FATAL_ERROR "no screenshot at ${png}\n${err}")
endif()
file(READ "${png}" head LIMIT 24 HEX)
# PNG signature, then the IHDR chunk: width 480 (0x1e0), height 270 (0x10e).
if(NOT head MATCHES "^89504e470d0a1a0a0000000d49484452000001e00000010e")
    message(FATAL_ERROR "not a 480x270 PNG: ${head}")
endif()
# A frame that cannot be taken (bad folder) is a failure, not a silent success.
execute_process(
    COMMAND ${APP} --headless --scene demo --window 64x64 --screenshot /nonexistent/dir/x.png
    RESULT_VARIABLE rc2 OUTPUT_QUIET ERROR_QUIET TIMEOUT 60)
if(rc2 EQUAL 0)
    message(FATAL_ERROR "a screenshot that could not be saved still exited 0")
endif()

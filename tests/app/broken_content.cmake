# Broken start-up content: one error naming the broken file and a failed exit (3), never
# a developer scene or a "Loading" picture for ever. Each case is the shipped content with
# one file replaced (the rest linked), so that only that file is at fault.
set(content ${SRC}/../../content)
foreach(case "project.json" "scenes/Intro.json" "scenes/MainMenu.json")
    string(REPLACE "/" "_" tag "${case}")
    set(dir ${OUT}/broken_content/${tag})
    file(REMOVE_RECURSE ${dir})
    file(MAKE_DIRECTORY ${dir}/scenes)
    file(GLOB entries RELATIVE ${content} ${content}/* ${content}/scenes/*)
    foreach(e ${entries})
        if(e STREQUAL "scenes" OR e STREQUAL case)
            continue()
        endif()
        file(CREATE_LINK ${content}/${e} ${dir}/${e} SYMBOLIC)
    endforeach()
    # Cut in the middle: malformed JSON.
    file(READ ${content}/${case} text)
    string(LENGTH "${text}" n)
    math(EXPR half "${n} / 2")
    string(SUBSTRING "${text}" 0 ${half} text)
    file(WRITE ${dir}/${case} "${text}")
    # The menu is reached after the intro's video: give it 15 s of game time.
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy
                ${APP} --headless --mute --frames 900 --content-dir ${dir} --data-dir ${dir}/data
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
    if(NOT rc EQUAL 3)
        message(FATAL_ERROR "${case}: exit code ${rc}, expected 3\n${out}${err}")
    endif()
    get_filename_component(name ${case} NAME)
    string(REGEX MATCHALL "[^\n]*${name}[^\n]*" named "${err}${out}")
    list(LENGTH named count)
    if(count EQUAL 0)
        message(FATAL_ERROR "${case}: no message names ${name}:\n${out}${err}")
    endif()
    if("${err}${out}" MATCHES "demo")
        message(FATAL_ERROR "${case}: a developer scene was opened:\n${out}${err}")
    endif()
endforeach()

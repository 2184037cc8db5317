# --toy opens the toy hub on one toy, as that toy's menu icon would: the hub's own record
# of the view it shows (the "playGame" event of the analytics file) names that toy. The
# record's labels go by view number, so the rocket's view is "P_MACHINE" and the prize
# machine's "SPACE". A name the hub does not know, or another scene, is a usage error.
set(cases "phone:INIT" "dj:MUSIC" "guacamole:WHACAMOLE" "roulette:ROULETTE"
          "rocket:P_MACHINE" "machine:SPACE")
foreach(case ${cases})
    string(REPLACE ":" ";" pair "${case}")
    list(GET pair 0 toy)
    list(GET pair 1 label)
    set(data ${OUT}/toy_option/${toy})
    file(REMOVE_RECURSE ${data})
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy
                ${APP} --headless --mute --toy ${toy} --frames 20 --data-dir ${data}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "--toy ${toy}: exit code ${rc}\n${out}${err}")
    endif()
    file(STRINGS ${data}/analytics.jsonl events REGEX "\"playGame\"")
    list(GET events -1 last)
    string(JSON shown GET "${last}" params level)
    if(NOT shown STREQUAL label)
        message(FATAL_ERROR "--toy ${toy}: the hub shows ${shown}, expected ${label}\n${events}")
    endif()
endforeach()

foreach(bad "--toy;car" "--toy;Phone" "--toy=" "--toy" "--toy;dj;--scene;MainMenu")
    execute_process(COMMAND ${APP} --headless --frames 1 ${bad}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    if(NOT rc EQUAL 1)
        message(FATAL_ERROR "'${bad}': exit code ${rc}, expected 1\n${out}${err}")
    endif()
    if(NOT err MATCHES "--toy")
        message(FATAL_ERROR "'${bad}': the message does not name --toy:\n${err}")
    endif()
endforeach()
# Any other bad option exits 1 as well, and --help 0.
foreach(bad "--lang;xx" "--frames;many" "--no-such-option")
    execute_process(COMMAND ${APP} --headless ${bad} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET
                    TIMEOUT 60)
    if(NOT rc EQUAL 1)
        message(FATAL_ERROR "'${bad}': exit code ${rc}, expected 1")
    endif()
endforeach()
execute_process(COMMAND ${APP} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT out MATCHES "--toy")
    message(FATAL_ERROR "--help: exit code ${rc}\n${out}")
endif()

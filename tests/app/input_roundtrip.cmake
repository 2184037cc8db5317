# --play-input feeds a script; --record-input writes what the run received, which for a
# script of changes only is the same list of events.
set(rec "${OUT}/app_recorded_input.json")
file(REMOVE "${rec}")
execute_process(
    COMMAND ${APP} --headless --frames 8 --play-input ${SRC}/two_fingers_and_mouse.json
            --record-input ${rec}
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "exit code ${rc}\n${err}")
endif()
file(READ "${SRC}/two_fingers_and_mouse.json" played)
file(READ "${rec}" recorded)
string(JSON n LENGTH "${played}" events)
string(JSON m LENGTH "${recorded}" events)
if(NOT n EQUAL m)
    message(FATAL_ERROR "recorded ${m} events, played ${n}:\n${recorded}")
endif()
math(EXPR last "${n} - 1")
foreach(i RANGE ${last})
    foreach(key frame finger phase x y)
        string(JSON a GET "${played}" events ${i} ${key})
        string(JSON b GET "${recorded}" events ${i} ${key})
        if(NOT "${a}" EQUAL "${b}" AND NOT "${a}" STREQUAL "${b}")
            message(FATAL_ERROR "event ${i}: ${key} played ${a}, recorded ${b}")
        endif()
    endforeach()
endforeach()
# A broken script stops the run with an error naming the file.
file(WRITE "${OUT}/app_bad_input.json" "{\"events\": [{\"frame\": 1, \"finger\": 0, \"phase\": \"Tapped\", \"x\": 0, \"y\": 0}]}")
execute_process(
    COMMAND ${APP} --headless --frames 2 --play-input ${OUT}/app_bad_input.json
    RESULT_VARIABLE rc2 OUTPUT_QUIET ERROR_VARIABLE err2 TIMEOUT 60)
if(rc2 EQUAL 0 OR NOT err2 MATCHES "app_bad_input.json")
    message(FATAL_ERROR "a bad script: exit ${rc2}, message: ${err2}")
endif()

function(tapland_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
                                             -Wnon-virtual-dtor -Wno-missing-field-initializers
                                             # UI handler methods share their names with the
                                             # collider steps of Component on purpose.
                                             $<$<CXX_COMPILER_ID:Clang>:-Wno-overloaded-virtual>)
    if(TAPLAND_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

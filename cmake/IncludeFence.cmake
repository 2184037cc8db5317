# The game's include fence: game code sees the engine's public headers and nothing of the
# libraries behind them. Their headers sit in the system folders, which no include path
# can leave out, so the fence shadows each of them with a header that stops the compile
# with a message naming the engine folder to use instead. Engine detail/ headers stop
# themselves (see TAPLAND_ENGINE_INTERNAL).
set(TAPLAND_FENCE_DIR ${CMAKE_BINARY_DIR}/include_fence)
file(REMOVE_RECURSE ${TAPLAND_FENCE_DIR})

# fence(<library label> <engine folder> <folder holding the headers> <prefix> [<prefix>...])
# shadows every header of the folder under each prefix ("." for the bare name).
function(tapland_fence label module dir)
    file(GLOB headers RELATIVE ${dir} ${dir}/*.h ${dir}/*.hpp)
    foreach(h ${headers})
        foreach(prefix ${ARGN})
            if(prefix STREQUAL ".")
                set(prefix "")
            endif()
            file(WRITE ${TAPLAND_FENCE_DIR}/${prefix}${h}
                 "#error \"game code may not include ${prefix}${h} (${label}): use the engine's ${module} headers\"\n")
        endforeach()
    endforeach()
endfunction()

get_target_property(_sdl_dirs SDL2::SDL2 INTERFACE_INCLUDE_DIRECTORIES)
foreach(d ${_sdl_dirs})
    if(d MATCHES "SDL2$")
        tapland_fence("SDL" "engine/input, engine/render" ${d} "." "SDL2/")
    endif()
endforeach()
find_path(_box2d_dir box2d/box2d.h REQUIRED)
tapland_fence("Box2D" "engine/physics" ${_box2d_dir}/box2d "box2d/")
tapland_fence("OpenAL" "engine/audio" ${OPENAL_INCLUDE_DIR} "." "AL/")
find_path(_pugi_dir pugixml.hpp REQUIRED)
file(WRITE ${TAPLAND_FENCE_DIR}/pugixml.hpp
     "#error \"game code may not include pugixml.hpp (pugixml): use the engine's engine/data headers\"\n")
find_path(_curl_dir curl/curl.h REQUIRED)
tapland_fence("libcurl" "engine/platform" ${_curl_dir}/curl "curl/")
find_path(_av_dir libavformat/avformat.h REQUIRED)
foreach(lib avformat avcodec avutil swscale swresample)
    tapland_fence("ffmpeg" "engine/video" ${_av_dir}/lib${lib} "lib${lib}/")
endforeach()
file(WRITE ${TAPLAND_FENCE_DIR}/sndfile.h
     "#error \"game code may not include sndfile.h (libsndfile): use the engine's engine/audio headers\"\n")

# The compile flags of game code (the game library and the include check's probes).
function(tapland_game_flags target)
    tapland_warnings(${target})
    target_include_directories(${target} BEFORE PRIVATE ${TAPLAND_FENCE_DIR})
endfunction()

# The include check, part of every build: each probe in cmake/include_probes is compiled
# with the game's flags and must fail; a probe that compiles fails the build. The
# control probe includes public engine headers and must compile, so the check cannot pass
# merely because the flags are broken.
function(tapland_include_check)
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/cmake/include_probes)
    file(GLOB probes CONFIGURE_DEPENDS ${dir}/refused_*.cpp)
    add_library(tapland_include_check OBJECT ${probes})
    set_target_properties(tapland_include_check PROPERTIES CXX_COMPILER_LAUNCHER
                          "${CMAKE_CURRENT_SOURCE_DIR}/cmake/expect_compile_error.sh")
    add_library(tapland_include_control OBJECT ${dir}/control_public_headers.cpp)
    foreach(t tapland_include_check tapland_include_control)
        target_include_directories(${t} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/game)
        tapland_game_flags(${t})
        target_link_libraries(${t} PRIVATE tapland_engine)
        # The objects are never linked; building them runs the check.
        add_dependencies(tapland_game ${t})
    endforeach()
endfunction()

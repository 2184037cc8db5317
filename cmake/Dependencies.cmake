# Every third-party library the engine uses, gathered in one interface target.
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
# SDL2_image's version file is broken on Debian 12: ask for no version.
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(pugixml REQUIRED CONFIG)
find_package(nlohmann_json REQUIRED CONFIG)
find_package(OpenAL REQUIRED)
find_package(CURL REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED CONFIG)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil libswresample)
find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)
find_path(CLI11_INCLUDE_DIR CLI/CLI.hpp REQUIRED)

if(TAPLAND_SANITIZE)
    # float-cast-overflow is named: GCC leaves it out of "undefined" (clang includes it).
    set(TAPLAND_SANITIZERS address,undefined,float-cast-overflow)
    add_compile_options(-fsanitize=${TAPLAND_SANITIZERS} -fno-omit-frame-pointer
                        -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${TAPLAND_SANITIZERS})
endif()

# The header-only libraries the engine's public headers are written in.
add_library(tapland_public_deps INTERFACE)
target_include_directories(tapland_public_deps SYSTEM INTERFACE ${GLM_INCLUDE_DIR})
target_compile_definitions(tapland_public_deps INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
target_link_libraries(tapland_public_deps INTERFACE nlohmann_json::nlohmann_json fmt::fmt)

# Everything the engine's implementation uses (private to the engine library).
add_library(tapland_deps INTERFACE)
target_include_directories(tapland_deps SYSTEM INTERFACE ${OPENAL_INCLUDE_DIR})
target_link_libraries(tapland_deps INTERFACE tapland_public_deps
    SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf box2d::box2d pugixml::pugixml
    ${OPENAL_LIBRARY} Threads::Threads
    PkgConfig::SNDFILE PkgConfig::UTF8PROC ${CMAKE_DL_LIBS})
# ffmpeg's and libcurl's headers only: engine/video opens the video libraries while a video
# plays, engine/platform libcurl on the first connectivity probe.
target_include_directories(tapland_deps SYSTEM INTERFACE ${CURL_INCLUDE_DIRS})
target_include_directories(tapland_deps SYSTEM INTERFACE ${FFMPEG_INCLUDE_DIRS})
target_compile_options(tapland_deps INTERFACE ${FFMPEG_CFLAGS_OTHER})

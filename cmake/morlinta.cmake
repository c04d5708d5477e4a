# Helpers shared by the folder CMakeLists files.

# The install layout (desktop/CMakeLists.txt): the GNU folders under the prefix, the program's
# own below share/ and (what depends on the architecture) lib/. The program finds them from its
# own folder through these relative paths, so the prefix may still change at install time.
include(GNUInstallDirs)
set(MORLINTA_INSTALL_SHARE ${CMAKE_INSTALL_DATADIR}/morlinta)
set(MORLINTA_INSTALL_LIB ${CMAKE_INSTALL_LIBDIR}/morlinta)
file(RELATIVE_PATH MORLINTA_SHARE_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${MORLINTA_INSTALL_SHARE})
file(RELATIVE_PATH MORLINTA_LIB_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${MORLINTA_INSTALL_LIB})

# Precompiled headers, shared: one for the libraries and programs (morlinta_pch), one for the
# test programs (morlinta_test_base). Every target of ours compiles with the same flags (Qt's
# definitions and -fPIC come with mv_platform), which is what lets the compiler reuse them.
option(MORLINTA_PCH "Share precompiled standard headers across targets" ON)
if(MORLINTA_PCH)
  add_library(morlinta_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  # The same usage requirements as every target of ours, or the compiler refuses to reuse it.
  target_link_libraries(morlinta_pch PRIVATE mv_platform)
  target_precompile_headers(morlinta_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/common.h)
  # The same standard headers without Qt's flags, for the Qt-free libraries (platform/base, core,
  # the pure code) and their tests.
  add_library(morlinta_pure_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(morlinta_pure_pch PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(morlinta_pure_pch PRIVATE Threads::Threads)
  target_precompile_headers(morlinta_pure_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/common.h)
endif()

# morlinta_use_pch(<target> [TESTS|PURE]): the target reuses the shared precompiled header
# (PURE: the Qt-free one).
function(morlinta_use_pch target)
  if(NOT MORLINTA_PCH)
    return()
  endif()
  if(ARGV1 STREQUAL "TESTS")
    target_precompile_headers(${target} REUSE_FROM morlinta_test_base)
  elseif(ARGV1 STREQUAL "PURE")
    target_precompile_headers(${target} REUSE_FROM morlinta_pure_pch)
  else()
    target_precompile_headers(${target} REUSE_FROM morlinta_pch)
  endif()
endfunction()

# The pure code: computations that include only src/core, src/platform/base, each other and the
# standard or codec C libraries. They stay in their folders but build into one library, mv_pure,
# linked only against mv_core and mv_base (no Qt), which their tests link alone (pure_tests).
# Every *_kernel.cpp (those of src/core are mv_core's own), the codecs, the effects, the readers
# the sanitized fuzz replays drive, and the song composer of the music generator.
set(_src ${PROJECT_SOURCE_DIR}/src)
file(GLOB_RECURSE MORLINTA_PURE_SOURCES CONFIGURE_DEPENDS ${_src}/*_kernel.cpp)
list(FILTER MORLINTA_PURE_SOURCES EXCLUDE REGEX "^${_src}/(core|platform)/")
file(GLOB _pure_folders CONFIGURE_DEPENDS ${_src}/formats/codecs/*.cpp ${_src}/imaging/effects/*.cpp)
list(APPEND MORLINTA_PURE_SOURCES ${_pure_folders}
  ${_src}/sound/files/sound_formats.cpp ${_src}/sound/files/packed_wav.cpp
  ${_src}/text/mlf_format.cpp ${_src}/text/mlf_render.cpp
  ${_src}/app/crash_map.cpp ${_src}/ui/update_versions.cpp
  ${_src}/music/composer.cpp ${_src}/music/accompaniment.cpp ${_src}/music/drums.cpp
  ${_src}/music/expansion.cpp ${_src}/music/router.cpp ${_src}/music/sequencer.cpp
  ${_src}/music/tables.cpp ${_src}/music/commands.cpp ${_src}/music/exports.cpp)
unset(_src)
unset(_pure_folders)

# morlinta_subsystem(<folder> [BELOW <folders>...]): a static library mv_<folder> of every .cpp
# in the folder (sub-folders included) but the pure ones. BELOW names the folders of its row in
# the layering table (tests/layering/check_layering.py, which holds the two the same), low to
# high: the library links exactly those, then the pure code and the platform, so the linker holds
# the order of folders and not only the include check. A folder with no sources yet still gets a
# library so links stay valid. src/core is Qt-free: it links only platform/base.
function(morlinta_subsystem folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "BELOW")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    list(REMOVE_ITEM srcs ${MORLINTA_PURE_SOURCES})
  endif()
  set(lib mv_${folder})
  if(NOT srcs)
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${lib} STATIC ${srcs})
  target_include_directories(${lib} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(folder STREQUAL "core")
    target_link_libraries(${lib} PUBLIC mv_base)
    morlinta_use_pch(${lib} PURE)
    return()
  endif()
  list(TRANSFORM arg_BELOW PREPEND mv_)
  target_link_libraries(${lib} PUBLIC ${arg_BELOW} mv_pure mv_platform)
  morlinta_use_pch(${lib})
  morlinta_link_check(${lib})
endfunction()

# morlinta_link_check(<library>): a program of every object of the library over what the library
# links, and nothing else, built with the rest: the build fails as soon as one of its objects
# needs a symbol that only a library above it defines.
function(morlinta_link_check lib)
  add_executable(${lib}_link_check ${PROJECT_SOURCE_DIR}/cmake/link_check.cpp)
  target_link_libraries(${lib}_link_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
endfunction()

# morlinta_test_folder(<folder> [LOWER <library>]): one GoogleTest executable <folder>_tests from
# every *_test.cpp in tests/<folder> but the pure ones (MORLINTA_PURE_TESTS), registered with
# ctest. It links the whole program and its test support (support/test_main.cpp installs the
# program's hooks), or with LOWER only that library of a folder below the program and the base
# of the test support.
function(morlinta_test_folder folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LOWER" "")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp)
  if(srcs AND MORLINTA_PURE_TESTS)
    list(REMOVE_ITEM srcs ${MORLINTA_PURE_TESTS})   # they run in pure_tests
  endif()
  if(NOT srcs)
    return()
  endif()
  set(exe ${folder}_tests)
  if(arg_LOWER)
    add_executable(${exe} ${srcs} ${CMAKE_CURRENT_SOURCE_DIR}/support/test_main_lower.cpp)
    target_link_libraries(${exe} PRIVATE morlinta_test_base ${arg_LOWER})
  else()
    add_executable(${exe} ${srcs})
    target_link_libraries(${exe} PRIVATE morlinta_support)
    add_dependencies(${exe} morlinta)   # end-to-end tests start the program binary
  endif()
  target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  morlinta_use_pch(${exe} TESTS)
  gtest_discover_tests(${exe}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "MORLINTA_BINARY=set:${CMAKE_BINARY_DIR}/morlinta"
               TIMEOUT 300)
endfunction()

# morlinta_write_map(<target> <map name>): after each link, writes the map file the crash window
# reads (module, source line and nearest symbol of a fault) from the target's own symbols and
# line tables, next to the target. Without Python the map is missing and the window says so.
find_package(Python3 COMPONENTS Interpreter)
function(morlinta_write_map target map_name)
  if(Python3_Interpreter_FOUND)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/write_map.py
              $<TARGET_FILE:${target}> ${PROJECT_SOURCE_DIR}
              $<TARGET_FILE_DIR:${target}>/${map_name}
      VERBATIM)
  endif()
endfunction()

# morlinta_modules_beside(): the programs built into the current folder (tests, benches, fuzz
# replays) find the build's modules beside them, as the program finds its own.
function(morlinta_modules_beside)
  file(CREATE_LINK ${CMAKE_BINARY_DIR}/modules ${CMAKE_CURRENT_BINARY_DIR}/modules SYMBOLIC)
endfunction()

# morlinta_late_module(<name> [SOURCES <files>] LIBS <libraries>): modules/<name>.so beside the
# program (installed in lib/morlinta/modules/), linking libraries that only some commands need;
# the program loads it on first use (platform/base/late_library.h), so they cost nothing at
# start-up. Without sources of its own the module is only the libraries' door: their functions
# are looked up through it.
function(morlinta_late_module name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBS")
  if(NOT arg_SOURCES)
    set(arg_SOURCES ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  set(target mvlate_${name})
  add_library(${target} MODULE ${arg_SOURCES})
  target_link_libraries(${target} PRIVATE "-Wl,--no-as-needed" ${arg_LIBS})
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${name}
                        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules)
  # Built before anything of ours links, so every program and test finds it.
  add_dependencies(mv_platform ${target})
  install(TARGETS ${target} LIBRARY DESTINATION ${MORLINTA_INSTALL_LIB}/modules)
endfunction()

# Helpers shared by the folder CMakeLists files.

set(MORLINTA_SUBSYSTEM_LIBS "" CACHE INTERNAL "")

# morlinta_subsystem(<folder>): a static library mv_<folder> of every .cpp in the folder
# (sub-folders included). A folder with no sources yet still gets a library so links stay valid.
function(morlinta_subsystem folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(lib mv_${folder})
  if(NOT srcs)
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${lib} STATIC ${srcs})
  target_include_directories(${lib} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${lib} PUBLIC mv_platform)
  if(NOT folder STREQUAL "platform")
    set(MORLINTA_SUBSYSTEM_LIBS "${MORLINTA_SUBSYSTEM_LIBS};${lib}" CACHE INTERNAL "")
  endif()
endfunction()

# morlinta_test_folder(<folder>): one GoogleTest executable <folder>_tests from every
# *_test.cpp in tests/<folder>, plus the shared support files, registered with ctest.
function(morlinta_test_folder folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp)
  if(NOT srcs)
    return()
  endif()
  set(exe ${folder}_tests)
  add_executable(${exe} ${srcs})
  target_link_libraries(${exe} PRIVATE morlinta_support morlinta_all GTest::gtest GTest::gmock)
  target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  add_dependencies(${exe} morlinta)   # end-to-end tests start the program binary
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

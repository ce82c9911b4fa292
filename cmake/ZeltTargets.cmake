# Targets are made from the sources found in their folders, so a new file needs no CMake edit.

# zelt_sources(<var> <folder>...): the .cpp files of the folders, relative to the project root.
function(zelt_sources var)
    set(found)
    foreach(dir IN LISTS ARGN)
        file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND found ${files})
    endforeach()
    set(${var} ${found} PARENT_SCOPE)
endfunction()

# Headers most sources include, compiled once per target instead of once per source. Only targets of
# many sources gain from it; the rest compile faster without building a precompiled header.
set(ZELT_PCH_CORE <algorithm> <array> <functional> <memory> <optional> <vector>
    <QString> <QStringList> <QList> <QHash> <QFile> <QFileInfo> <QDir>)
set(ZELT_PCH_WIDGETS ${ZELT_PCH_CORE} <QApplication> <QWidget> <QLabel> <QLineEdit> <QCheckBox>
    <QComboBox> <QPushButton> <QTreeWidget>)

# zelt_precompile(<target> <header>...): precompiles the headers for a target of eight sources or more.
function(zelt_precompile target)
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    if(count GREATER_EQUAL 8)
        target_precompile_headers(${target} PRIVATE ${ARGN})
    endif()
endfunction()

# zelt_library(<name> FOLDERS <folder>... LIBS <lib>...): a static library of the folders' sources,
# or an interface library while the folders are still empty.
function(zelt_library name)
    cmake_parse_arguments(ARG "" "" "FOLDERS;LIBS" ${ARGN})
    zelt_sources(sources ${ARG_FOLDERS})
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    endif()
endfunction()

# zelt_test(<name> LIBS <lib>...): the test executable of tests/<name>, run by ctest.
function(zelt_test name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    zelt_sources(sources tests/${name})
    if(NOT sources)
        return()
    endif()
    add_executable(test_${name} ${sources})
    target_link_libraries(test_${name} PRIVATE zelt_testmain ${ARG_LIBS})
    zelt_precompile(test_${name} ${ZELT_PCH_WIDGETS} <gtest/gtest.h> <QTest>)
    gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZELT_NO_OPEN=1")
endfunction()

# zelt_bench(<name> LIBS <lib>...): a Google Benchmark program from bench/<name>.cpp.
function(zelt_bench name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    add_executable(${name} ${PROJECT_SOURCE_DIR}/bench/${name}.cpp)
    # The tests' load-state helpers serve the benchmarks too.
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
endfunction()

# The kinds of target that the project has. Each function takes a name, then
#   SOURCES <file>...  [PUBLIC <library>...]  [PRIVATE <library>...]

include(GoogleTest)

set(qt_headers
    <QApplication> <QDateTime> <QDir> <QFileInfo> <QJsonArray> <QJsonDocument> <QJsonObject> <QPointer> <QTimer> <QUrl>
    <QWidget> <chrono> <functional> <map> <memory> <optional> <vector>)

function(_kvelka_add_precompiled_header name)
    cmake_parse_arguments(arg "" "" "HEADERS;OPTIONS" ${ARGN})
    add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/precompiled.cpp)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${name} PRIVATE Qt5::Widgets)
    target_compile_options(${name} PRIVATE ${arg_OPTIONS})
    target_precompile_headers(${name} PRIVATE ${arg_HEADERS})
endfunction()

# Optimising test bodies costs much build time and saves no run time.
set(test_options -O0)

_kvelka_add_precompiled_header(product_pch HEADERS ${qt_headers})
# The add-on hides its symbols, and clang takes a precompiled header only with the visibility it was made with.
_kvelka_add_precompiled_header(addon_pch HEADERS ${qt_headers} OPTIONS -fvisibility=hidden -fvisibility-inlines-hidden)
_kvelka_add_precompiled_header(test_pch OPTIONS ${test_options}
    HEADERS ${qt_headers} <QSignalSpy> <gmock/gmock.h> <support/printers.h>)
target_include_directories(test_pch PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(test_pch PRIVATE GTest::gmock Qt5::Test)

function(_kvelka_fill_target name)
    cmake_parse_arguments(arg "" "PCH" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    target_sources(${name} PRIVATE ${arg_SOURCES})
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
    if(arg_PCH)
        target_link_libraries(${name} PRIVATE Qt5::Widgets)
        target_precompile_headers(${name} REUSE_FROM ${arg_PCH})
    endif()
endfunction()

# A shared library of the host. One that uses widgets adds PCH product_pch.
function(kvelka_add_host_library name)
    add_library(${name} SHARED)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/host)
    _kvelka_fill_target(${name} ${ARGN})
endfunction()

function(kvelka_add_host_program name)
    add_executable(${name})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/host)
    _kvelka_fill_target(${name} ${ARGN})
endfunction()

# One folder of the add-on. Folders call each other in both directions, so `addon_objects` takes every object of
# every folder. (An archive taken whole, because a list of object files would leave out the generated meta-object
# code.)
function(kvelka_add_addon_folder name)
    add_library(${name} STATIC)
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    _kvelka_fill_target(${name} PCH addon_pch ${ARGN} PUBLIC addon_interface)
    target_link_libraries(addon_objects INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
endfunction()

# A test program. CTest runs each of its tests in a process of its own. A test of the add-on lists `addon_objects`
# under PRIVATE, and the frame then finds the add-on's exports in the program itself.
function(kvelka_add_tests name)
    add_executable(${name})
    set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
    target_compile_options(${name} PRIVATE ${test_options})
    _kvelka_fill_target(${name} PCH test_pch ${ARGN} PRIVATE test_main)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 120)
endfunction()

# Files that tests load from the resources folder, where pages get the bridge: `folder` becomes resources/tests/<name>.
function(kvelka_add_test_resources name folder)
    file(MAKE_DIRECTORY ${KVELKA_RESOURCES_DIR}/tests)
    file(CREATE_LINK ${folder} ${KVELKA_RESOURCES_DIR}/tests/${name} SYMBOLIC)
endfunction()

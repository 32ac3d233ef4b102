find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Network Svg Test WebChannel WebEngineWidgets Widgets)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

find_package(PkgConfig REQUIRED)
pkg_check_modules(JsonCpp REQUIRED IMPORTED_TARGET jsoncpp)
pkg_check_modules(Thrift REQUIRED IMPORTED_TARGET thrift)
pkg_check_modules(XcbInput REQUIRED IMPORTED_TARGET xcb xcb-xinput)

find_program(THRIFT_COMPILER thrift REQUIRED)

# Qt Test would put the build folder into every command line, and no two checkouts could share compiled tests.
set_target_properties(Qt5::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)

# The Qt desktop program: windows, ports and the startup benchmark's window.
find_package(Qt6 6.2 REQUIRED COMPONENTS Widgets Svg Test)

add_library(zandrel_gui STATIC
  window/looks_qt.cpp
  window/key_face.cpp
  window/keyboard_map.cpp
  window/main_window.cpp
  window/about_box.cpp
  history/history_window.cpp
  lifecycle/qt_ports.cpp
  app/gui_main.cpp
)
target_include_directories(zandrel_gui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(zandrel_gui PUBLIC zandrel_engine Qt6::Widgets Qt6::Svg)
target_compile_definitions(zandrel_gui PRIVATE QT_NO_KEYWORDS)
qt_add_resources(zandrel_gui zandrel_drawings
  PREFIX /zandrel
  BASE window/resources
  FILES
    window/resources/panel.svg
    window/resources/key_released.svg
    window/resources/key_pressed.svg
    window/resources/zandrel.svg
    window/resources/history.svg
    window/resources/about.svg
)

if(ZANDREL_BENCH)
  add_subdirectory(bench/startup)
endif()

# The GUI tests once more in a German session: numbers must never come out
# as "5,5". Added once the tests' own folder has defined gui_tests.
function(zandrel_add_german_gui_tests)
  if(TARGET gui_tests)
    add_test(NAME gui_tests_de_DE COMMAND gui_tests)
    set_tests_properties(gui_tests_de_DE PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=de_DE.UTF-8;LANG=de_DE.UTF-8")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zandrel_add_german_gui_tests)

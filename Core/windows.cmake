# SPDX-License-Identifier: GPL-3.0-or-later
# The windows a user opens from the buddy's context menu, and what they are made of.

# The credits scroller's arithmetic: no toolkit.
add_library(mallowkin_credits STATIC ${CMAKE_CURRENT_LIST_DIR}/CreditsScroller.cpp)
target_include_directories(mallowkin_credits PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(mallowkin_credits PUBLIC platform_pure)

mk_add_test(frm_about_credits_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/FrmAboutCreditsTest.cpp
  LIBS mallowkin_credits)

if(TARGET mallowkin_core)
  # Until the project has a web host of its own, the page lives under a reserved name.
  set(MK_PROJECT_HOST "mallowkin.example" CACHE STRING "Host of the project's web page opened by About's Donate")

  target_sources(mallowkin_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/SkinnedForm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FrmMenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FrmSettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FrmSelect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FrmAbout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FrmChat.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FrmGarden.cpp
    ${CMAKE_CURRENT_LIST_DIR}/windows.qrc
  )
  target_link_libraries(mallowkin_core PUBLIC controls mallowkin_credits)
  # The about window's music is a resource file of its own, beside the program's data: inside the
  # program it would lie among the pages every running buddy maps.
  qt_add_binary_resources(mallowkin_music ${CMAKE_CURRENT_LIST_DIR}/music.qrc
    DESTINATION ${MK_DIST_DIR}/Mallowkin.rcc)
  add_dependencies(Mallowkin mallowkin_music)
  target_compile_definitions(mallowkin_core PRIVATE MK_PROJECT_HOST="${MK_PROJECT_HOST}")

  mk_add_test(frm_windows_tests QT_APP
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/tests/FrmMenuTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/FrmSettingsTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/FrmSelectTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/FrmAboutTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/FrmChatTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/DialogKeysTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/WindowsLookTest.cpp
    LIBS mallowkin_core platform_fake core_test_buddy extractor_lib Qt6::Test)
  target_compile_definitions(frm_windows_tests PRIVATE MK_MUSIC_RESOURCES="${MK_DIST_DIR}/Mallowkin.rcc"
    MK_MUSIC="${CMAKE_CURRENT_LIST_DIR}/resources/About.mp3")
  add_dependencies(frm_windows_tests mallowkin_music)

  # What stands where the windows' files go; a FIFO opened the ordinary way would hang a case.
  mk_add_test(frm_file_tests QT_APP
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/WindowFilesTest.cpp
    LIBS mallowkin_core platform_fake core_test_buddy TIMEOUT 20)
  target_compile_definitions(frm_file_tests PRIVATE MK_MUSIC_RESOURCES="${MK_DIST_DIR}/Mallowkin.rcc")
  add_dependencies(frm_file_tests mallowkin_music)
endif()

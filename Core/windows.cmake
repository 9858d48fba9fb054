# The windows a user opens from the buddy's context menu, and what they are made of.

# The credits scroller's arithmetic: no toolkit.
add_library(mallowkin_credits STATIC ${CMAKE_CURRENT_LIST_DIR}/CreditsScroller.cpp)
target_include_directories(mallowkin_credits PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(mallowkin_credits PUBLIC platform_pure)

mk_add_test(frm_about_credits_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/FrmAboutCreditsTest.cpp
  LIBS mallowkin_credits)

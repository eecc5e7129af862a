# The static SDL builds name their targets SDL2::SDL2-static and the like; the game links the usual
# names. C++ exceptions are on everywhere (without them a throw aborts).
foreach(target IN ITEMS SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer)
  if(NOT TARGET ${target})
    add_library(${target} INTERFACE IMPORTED)
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES ${target}-static)
  endif()
endforeach()
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# libc++ 13 has C++20 coroutines only under their experimental names.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/include)
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Box2D's user data holds a whole collider handle (64 bits), as web/box2d/b2_user_settings.h says.
add_compile_definitions(B2_USER_SETTINGS)
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/box2d)

# Each subsystem folder becomes an object library. Programs link every one of
# them directly, so that no object (and no class registration made by a static
# initialiser) is ever dropped by the linker.
set_property(GLOBAL PROPERTY KESTROV_SUBSYSTEMS "")

function(kestrov_subsystem name)
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
  set_property(GLOBAL APPEND PROPERTY KESTROV_SUBSYSTEMS ${name})
endfunction()

function(kestrov_link_program target)
  get_property(subsystems GLOBAL PROPERTY KESTROV_SUBSYSTEMS)
  target_link_libraries(${target} PRIVATE ${subsystems})
endfunction()

# quorvell_include_root(target path...): gives target a public include directory
# of its own in which only the given paths of the source tree resolve, each as
# itself ("register" makes "register/x.h" reachable, "platform/wm/backend.h"
# that one header). A library that does not link target cannot include them:
# there is no include directory over the whole source tree.
function(quorvell_include_root target)
  set(root ${CMAKE_BINARY_DIR}/include_roots/${target})
  # Made anew each time, so that a path taken off the list is no longer found.
  # (The links are removed, never what they point at.)
  file(REMOVE_RECURSE ${root})
  foreach(path ${ARGN})
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

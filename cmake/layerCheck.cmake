# Checks that the layers hold: a probe file compiled with one library's
# include roots must fail to include a header of a library it does not
# depend on, while a header of its own still compiles. Each probe is a target
# outside "all"; its CTest builds it and runs checkProbe.cmake on the outcome.
#
#   rootweave_layer_check(<library> <header it must not reach> <header it may reach>)
#   rootweave_layer_checks()  every library made by rootweave_library against
#                             each library outside its dependencies and
#                             against the test doubles
function(rootweave_layer_check lib forbidden allowed)
  string(MAKE_C_IDENTIFIER "${lib}_${forbidden}" _id)
  set(_dir ${CMAKE_BINARY_DIR}/layerProbes)
  file(WRITE ${_dir}/${_id}_bad.cpp "#include \"${forbidden}\"\n")
  file(WRITE ${_dir}/${_id}_good.cpp "#include \"${allowed}\"\n")
  foreach(kind bad good)
    add_library(probe_${_id}_${kind} OBJECT EXCLUDE_FROM_ALL ${_dir}/${_id}_${kind}.cpp)
    target_link_libraries(probe_${_id}_${kind} PRIVATE ${lib})
  endforeach()
  add_test(NAME layers.${lib}.cannotInclude.${forbidden}
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DBAD=probe_${_id}_bad
                   -DGOOD=probe_${_id}_good -DHEADER=${forbidden}
                   -P ${CMAKE_SOURCE_DIR}/cmake/checkProbe.cmake)
  # Probes of one build share its object folders; never two at once.
  set_tests_properties(layers.${lib}.cannotInclude.${forbidden} PROPERTIES RESOURCE_LOCK layerProbes)
endfunction()

# The rootweave libraries lib depends on, directly or through others.
function(_rootweave_dependencies lib out)
  get_property(_all GLOBAL PROPERTY ROOTWEAVE_LIBRARIES)
  set(_found "")
  set(_todo ${lib})
  while(_todo)
    list(POP_FRONT _todo _t)
    get_target_property(_links ${_t} INTERFACE_LINK_LIBRARIES)
    if(NOT _links)
      continue()
    endif()
    foreach(_l ${_links})
      if(_l IN_LIST _all AND NOT _l IN_LIST _found)
        list(APPEND _found ${_l})
        list(APPEND _todo ${_l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

# One header of a library's folder (the first by name), for a probe.
function(_rootweave_some_header lib out)
  get_property(_folder TARGET ${lib} PROPERTY ROOTWEAVE_FOLDER)
  file(GLOB _headers RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/${_folder}/*.h)
  list(SORT _headers)
  list(GET _headers 0 _first)
  set(${out} ${_first} PARENT_SCOPE)
endfunction()

function(rootweave_layer_checks)
  get_property(_all GLOBAL PROPERTY ROOTWEAVE_LIBRARIES)
  foreach(_lib ${_all})
    _rootweave_dependencies(${_lib} _deps)
    _rootweave_some_header(${_lib} _own)
    # The test doubles are out of every library's reach.
    rootweave_layer_check(${_lib} support/testDos.h ${_own})
    foreach(_other ${_all})
      if(_other STREQUAL _lib OR _other IN_LIST _deps)
        continue()
      endif()
      _rootweave_some_header(${_other} _theirs)
      rootweave_layer_check(${_lib} ${_theirs} ${_own})
    endforeach()
  endforeach()
endfunction()

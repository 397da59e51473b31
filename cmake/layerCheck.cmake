# Checks that the layers hold: a probe file compiled with one library's
# include roots must fail to include a header of a layer above it, while a
# header the library may use still compiles. Each probe is a target outside
# "all"; its CTest builds it and runs checkProbe.cmake on the outcome.
#
#   rootweave_layer_check(<library> <header it must not reach> <header it may reach>)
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

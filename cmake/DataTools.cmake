# Build-time data (the demo videos, the interstitial movies, the tablet's data
# folder) is always made by uninstrumented tools, so that a sanitizer build
# makes it as fast as the normal one. A sanitizer build takes the tools from
# an uninstrumented build of the same tree: OVL_DATA_TOOLS_BUILD (`make
# sanitize` names the normal build), by default one of its own in data-tools/,
# configured on first use. The target data-tools brings them up to date.
set(OVL_DATA_TOOLS_BUILD "" CACHE PATH "Uninstrumented build whose data tools a sanitizer build runs")
set(OVL_DATA_TOOLS demo-videos interstitial-movies tablet-data)

if(OVL_SANITIZE)
  set(OVL_DATA_TOOLS_DIR "${OVL_DATA_TOOLS_BUILD}")
  if(NOT OVL_DATA_TOOLS_DIR)
    set(OVL_DATA_TOOLS_DIR "${PROJECT_BINARY_DIR}/data-tools")
  endif()
  set(tool_files "")
  foreach(tool IN LISTS OVL_DATA_TOOLS)
    list(APPEND tool_files "${OVL_DATA_TOOLS_DIR}/bin/${tool}")
  endforeach()
  add_custom_target(data-tools
    COMMAND ${CMAKE_COMMAND} "-DSOURCE=${PROJECT_SOURCE_DIR}" "-DBUILD=${OVL_DATA_TOOLS_DIR}"
      "-DGENERATOR=${CMAKE_GENERATOR}" "-DC_COMPILER=${CMAKE_C_COMPILER}" "-DCXX_COMPILER=${CMAKE_CXX_COMPILER}"
      "-DTOOLS=${OVL_DATA_TOOLS}" -P "${PROJECT_SOURCE_DIR}/cmake/build_data_tools.cmake"
    BYPRODUCTS ${tool_files}
    COMMENT "Building the uninstrumented data tools in ${OVL_DATA_TOOLS_DIR}"
    VERBATIM)
endif()

# ovl_data_tool(<tool>): sets OVL_DATA_TOOL_FILE to the executable of the
# data tool that a build step runs.
function(ovl_data_tool tool)
  if(OVL_SANITIZE)
    set(OVL_DATA_TOOL_FILE "${OVL_DATA_TOOLS_DIR}/bin/${tool}" PARENT_SCOPE)
  else()
    set(OVL_DATA_TOOL_FILE "$<TARGET_FILE:${tool}>" PARENT_SCOPE)
  endif()
endfunction()

# ovl_data_target(<target> <tool> <outputs>...): the target of the build made
# of the outputs of the tool's steps, built once the tool is.
function(ovl_data_target target tool)
  add_custom_target(${target} ALL DEPENDS ${ARGN})
  if(OVL_SANITIZE)
    add_dependencies(${target} data-tools)
  else()
    add_dependencies(${target} ${tool})
  endif()
endfunction()

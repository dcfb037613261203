# cmake -DSOURCE=... -DBUILD=... -DGENERATOR=... -DC_COMPILER=... -DCXX_COMPILER=...
#       -DTOOLS="a;b" -P build_data_tools.cmake
# Configures BUILD as an uninstrumented build of SOURCE if it is not one yet,
# then builds the TOOLS in it.
if(NOT EXISTS "${BUILD}/CMakeCache.txt")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${BUILD}" -G "${GENERATOR}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
      "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
    COMMAND_ERROR_IS_FATAL ANY)
endif()
file(STRINGS "${BUILD}/CMakeCache.txt" sanitizer REGEX "^OVL_SANITIZE:STRING=.+")
if(sanitizer)
  message(FATAL_ERROR "${BUILD} is a sanitizer build (${sanitizer}): the data tools come from an uninstrumented one")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD}" --target ${TOOLS} COMMAND_ERROR_IS_FATAL ANY)

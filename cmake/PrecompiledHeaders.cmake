# Precompiled headers. Nearly every source file includes the same standard
# headers and the same few headers of the database layer, and parsing them
# (some 80,000 lines) is most of the compile time of a small file; a target
# parses them once into a precompiled header that each of its files loads.
#
# They are off when a compiler cache builds (CMAKE_CXX_COMPILER_LAUNCHER is
# ccache): the cache keys on the precompiled header's bytes, which GCC writes
# differently in every build, so no object would ever be found again in this
# folder or another. NIMBREL_PRECOMPILED_HEADERS overrides.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(nimbrel_pch_default OFF)
else()
  set(nimbrel_pch_default ON)
endif()
option(NIMBREL_PRECOMPILED_HEADERS "Precompile the headers most files include" ${nimbrel_pch_default})

# What most files of every library include.
set(NIMBREL_PCH_STANDARD
  <algorithm> <array> <cmath> <cstddef> <cstdint> <cstring> <exception> <functional> <initializer_list>
  <limits> <map> <memory> <optional> <span> <string> <string_view> <unordered_map> <utility> <vector>)
# The values, errors and connections of the platform layer (each on its
# include path: runtime/ and the root).
set(NIMBREL_PCH_PLATFORM [["Value.h"]] [["Error.h"]] [["Statement.h"]] [["Connection.h"]] [["BasicRuntime.h"]])
# The record sets and objects of the database layer.
set(NIMBREL_PCH_DATA_ACCESS ${NIMBREL_PCH_PLATFORM} [["Record.h"]] [["RecordSet.h"]] [["ClassFactory.h"]] [["TamblinState.h"]])

# Gives target a precompiled header of the standard headers and the given
# ones (each found on the target's include path).
function(nimbrel_precompile_headers target)
  if(NIMBREL_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${NIMBREL_PCH_STANDARD} ${ARGN})
  endif()
endfunction()

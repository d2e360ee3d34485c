# The program's libraries, shared by the main build and the fuzz build so that
# both build the same folders in the same layers. CURVEX_ROOT is the repository.
#
# The layers run one way (docs/architecture.md). The build holds to it: a
# library sees no header of src/ but its own folder's and those of the
# libraries it names, PUBLIC when its headers include them, PRIVATE when only
# its sources do. Every library gets an include folder of its own in the build
# tree that holds a link to its source folder, so "console/ask.h" is found only
# by a library that uses curvex_console, and an include up a layer fails.

# What the toolkit uses beside simdjson: xxHash for the checksums of the value
# arrays, and threads for checking a file on every core.
# (A cross build defines PkgConfig::xxhash itself, from the header.)
if(NOT TARGET PkgConfig::xxhash)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(xxhash REQUIRED IMPORTED_TARGET libxxhash)
endif()
find_package(Threads REQUIRED)
# fast_float reads the numbers of a curve asked for (headers only, Debian's
# libfast-float-dev; a cross build copies them in itself).
if(NOT CMAKE_CROSSCOMPILING)
  find_path(CURVEX_FAST_FLOAT_DIR fast_float/fast_float.h REQUIRED)
endif()

# The include folder of library `name` for source folder `dir` (src/x/y).
function(curvex_layer_include name dir out)
  file(RELATIVE_PATH relative ${CURVEX_ROOT}/src ${CURVEX_ROOT}/${dir})
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  get_filename_component(parent ${root}/${relative} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${relative})
    file(CREATE_LINK ${CURVEX_ROOT}/${dir} ${root}/${relative} SYMBOLIC)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# One static library from a folder's sources: every .cpp except its tests,
# benchmarks and fuzz drivers. A folder without sources gives an interface
# library. After the folder: PUBLIC libs... PRIVATE libs...
function(curvex_library name dir)
  cmake_parse_arguments(L "" "" "PUBLIC;PRIVATE" ${ARGN})
  curvex_layer_include(${name} ${dir} include)
  file(GLOB sources CONFIGURE_DEPENDS ${CURVEX_ROOT}/${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_(test|bench|fuzz)\\.cpp$")
  # One implementation per system where a folder has them (name_posix.cpp, name_windows.cpp).
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_windows\\.cpp$")
  endif()
  # Files compiled for AVX-512 or AVX2 as a whole (name_avx512.cpp,
  # name_avx2.cpp), called only where the processor has it: on x86-64 outside
  # Windows, whose compiler does not align the stack for 32- and 64-byte
  # registers. Elsewhere they are left out, and the library is told
  # (CURVEX_AVX512_FILES, CURVEX_AVX2_FILES) where they are in.
  foreach(kind avx512 avx2)
    set(${kind} ${sources})
    list(FILTER ${kind} INCLUDE REGEX "_${kind}\\.cpp$")
    if(${kind} AND (WIN32 OR NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$"))
      list(FILTER sources EXCLUDE REGEX "_${kind}\\.cpp$")
      set(${kind} "")
    endif()
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    if(avx512)
      set_source_files_properties(${avx512} PROPERTIES COMPILE_OPTIONS -mavx512f)
      target_compile_definitions(${name} PRIVATE CURVEX_AVX512_FILES=1)
    endif()
    if(avx2)
      set_source_files_properties(${avx2} PROPERTIES COMPILE_OPTIONS -mavx2)
      target_compile_definitions(${name} PRIVATE CURVEX_AVX2_FILES=1)
    endif()
    target_include_directories(${name} PUBLIC ${include})
    target_link_libraries(${name} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${include})
    target_link_libraries(${name} INTERFACE ${L_PUBLIC} ${L_PRIVATE})
  endif()
  # What the folder's tests may use beside the library itself.
  set_property(GLOBAL PROPERTY ${name}_USES ${L_PUBLIC} ${L_PRIVATE})
endfunction()

# Calls `make` (a function taking a name, a folder and the libraries it uses)
# for every library, from the bottom layer up.
macro(curvex_libraries make)
  cmake_language(CALL ${make} curvex_platform src/platform)
  cmake_language(CALL ${make} curvex_text src/text)
  cmake_language(CALL ${make} curvex_console src/console
                 PUBLIC curvex_text PRIVATE curvex_platform)
  cmake_language(CALL ${make} curvex_toolkit src/toolkit
                 PUBLIC curvex_text curvex_platform
                 PRIVATE simdjson::simdjson PkgConfig::xxhash Threads::Threads)
  cmake_language(CALL ${make} curvex_curves src/curves
                 PUBLIC curvex_console curvex_text PRIVATE curvex_toolkit)
  cmake_language(CALL ${make} curvex_writers_common src/writers/common
                 PUBLIC curvex_console curvex_curves curvex_text PRIVATE curvex_toolkit)
  cmake_language(CALL ${make} curvex_qels src/writers/qels
                 PUBLIC curvex_console curvex_curves curvex_text
                 PRIVATE curvex_writers_common curvex_toolkit)
  cmake_language(CALL ${make} curvex_mqels src/writers/mqels
                 PUBLIC curvex_console curvex_curves curvex_text
                 PRIVATE curvex_qels curvex_writers_common curvex_toolkit)
  cmake_language(CALL ${make} curvex_qern src/writers/qern
                 PUBLIC curvex_console curvex_curves curvex_text
                 PRIVATE curvex_writers_common curvex_toolkit)
  cmake_language(CALL ${make} curvex_drax src/writers/drax
                 PUBLIC curvex_console curvex_curves curvex_text
                 PRIVATE curvex_writers_common curvex_toolkit)
  cmake_language(CALL ${make} curvex_script src/script PUBLIC curvex_console)
  cmake_language(CALL ${make} curvex_run src/run
                 PUBLIC curvex_console curvex_curves curvex_text
                 PRIVATE curvex_drax curvex_qern curvex_qels curvex_mqels curvex_toolkit
                         curvex_platform)
endmacro()

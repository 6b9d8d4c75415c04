# Run by CTest in the Windows build: the programs as a user runs them under Wine.
#   hairrib.exe turns the bundled sample groom into the very bytes the Linux build
#   writes, and a 10,000-strand groom into RIB;
#   binary RIB passes through ribexpand.exe's standard streams unchanged;
#   ribexpand.exe expands Procedural "DynamicLoad" ["corvaneDSO.dll" ...], the procedural
#   loading IPrmanDSO.dll beside itself; ribgenhost.exe runs both generators; hairshape.exe
#   loads ZoHairShaper.dll.
#   -DBIN= -DWORK_DIR= -DRUN=emulator|with|bars -DSAMPLE_HAIR=
cmake_minimum_required(VERSION 3.25)

# What the Linux build's build/bin/hairrib writes for examples/sample.hair, copied into
# the working folder and named without a folder, as the RIB names its source. (hairgen's
# grooms differ in the last bits of some floats between the platforms' math libraries,
# so a groom made here is no input for a byte comparison.)
set(linux_sample_rib_sha256 b70edb3204cb50ad4e60a693c795b87d7963201fbf4fd5c241c2e8a5a76d5417)

string(REPLACE "|" ";" run "${RUN}")
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(failures "")
macro(fail text)
  string(APPEND failures "  ${text}\n")
endmacro()

# program(NAME ARGUMENTS... [INPUT file] [OUTPUT file]): runs BIN/NAME.exe in WORK_DIR and
# fails unless it ends with status 0.
function(program name)
  cmake_parse_arguments(ARG "" "INPUT;OUTPUT" "" ${ARGN})
  set(streams "")
  if(ARG_INPUT)
    list(APPEND streams INPUT_FILE ${ARG_INPUT})
  endif()
  if(ARG_OUTPUT)
    list(APPEND streams OUTPUT_FILE ${ARG_OUTPUT})
  else()
    list(APPEND streams OUTPUT_VARIABLE out)
  endif()
  execute_process(COMMAND ${run} ${BIN}/${name}.exe ${ARG_UNPARSED_ARGUMENTS} ${streams}
                  WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 300)
  if(NOT status EQUAL 0)
    set(failures "${failures}  ${name} ${ARG_UNPARSED_ARGUMENTS} ended with ${status}: ${err}\n" PARENT_SCOPE)
  endif()
  set(program_errors "${err}" PARENT_SCOPE)
endfunction()

# The sample's RIB byte for byte as on Linux; a groom of 10,000 strands.
file(COPY ${SAMPLE_HAIR} DESTINATION ${WORK_DIR})
program(hairrib sample.hair sample.rib)
file(SHA256 ${WORK_DIR}/sample.rib sample_sha256)
if(NOT sample_sha256 STREQUAL linux_sample_rib_sha256)
  fail("hairrib.exe wrote other RIB than the Linux build (SHA-256 ${sample_sha256})")
endif()
program(hairgen --seed 7 --strands 10000 --points 8 groom.hair)
program(hairrib groom.hair groom.rib)

# Binary RIB through the standard streams: no byte gained or lost to line-end translation.
program(hairrib --binary groom.hair groom-binary.rib)
program(ribexpand --binary groom-binary.rib expanded-file.rib)
program(ribexpand --binary - INPUT ${WORK_DIR}/groom-binary.rib OUTPUT ${WORK_DIR}/expanded-piped.rib)
file(SHA256 ${WORK_DIR}/expanded-file.rib through_file)
file(SHA256 ${WORK_DIR}/expanded-piped.rib through_pipe)
if(NOT through_file STREQUAL through_pipe)
  fail("ribexpand.exe --binary - wrote other bytes to standard output than to a file")
endif()
program(ribexpand groom.rib ascii-file.rib)
program(ribexpand - INPUT ${WORK_DIR}/groom.rib OUTPUT ${WORK_DIR}/ascii-piped.rib)
file(SHA256 ${WORK_DIR}/ascii-file.rib through_file)
file(SHA256 ${WORK_DIR}/ascii-piped.rib through_pipe)
if(NOT through_file STREQUAL through_pipe)
  fail("ribexpand.exe - wrote other bytes to standard output than to a file (\\r\\n line ends?)")
endif()

# The render-time path: the procedural found on the search path, its bridge beside it.
file(WRITE ${WORK_DIR}/scene.rib
  "Option \"searchpath\" \"procedural\" [\"${BIN}\"]\n"
  "WorldBegin\nProcedural \"DynamicLoad\" [\"corvaneDSO.dll\" \"groom.hair\"] [-9 9 -9 9 -9 9]\nWorldEnd\n")
program(ribexpand scene.rib scene-expanded.rib)
file(STRINGS ${WORK_DIR}/scene-expanded.rib curves REGEX "^ *Curves ")
list(LENGTH curves curve_count)
if(curve_count EQUAL 0)
  fail("ribexpand.exe expanded the DynamicLoad procedural into no Curves: ${program_errors}")
endif()

# Both generators, each loading its Maya-side library beside it.
program(ribgenhost ${BIN}/corvaneRibGen.dll corvane.rib --node hairShape1 --arg "string FileName=${WORK_DIR}/node.hair")
file(STRINGS ${WORK_DIR}/corvane.rib procedurals REGEX "corvaneDSO.dll")
if(NOT procedurals)
  fail("ribgenhost.exe with corvaneRibGen.dll wrote no hair procedural")
endif()
program(ribgenhost ${BIN}/mirrelRibGen.dll mirrel.rib --node cacheShape1
  --arg "string FileName=${WORK_DIR}/cache.rib" --arg "float Ascii=1")
file(STRINGS ${WORK_DIR}/mirrel.rib meshes REGEX "^PointsPolygons ")
if(NOT meshes)
  fail("ribgenhost.exe with mirrelRibGen.dll wrote no geometry of the cache node")
endif()

# The shaper host loads ZoHairShaper.dll and bends a card into a strand.
file(WRITE ${WORK_DIR}/card.obj "v -0.5 0 0\nv 0.5 0 0\nv 0.5 4 0\nv -0.5 4 0\nvn 0 0 1\nf 1//1 2//1 3//1 4//1\n")
program(hairshape card.obj strand.obj --inclination 1)
file(STRINGS ${WORK_DIR}/strand.obj vertices REGEX "^v ")
list(LENGTH vertices vertex_count)
if(NOT vertex_count EQUAL 4)
  fail("hairshape.exe wrote ${vertex_count} vertices of the card, not 4")
endif()

if(failures)
  message(FATAL_ERROR "Windows programs end to end:\n${failures}")
endif()

# Run by CTest: installs the build into a fresh folder and checks that it holds every
# deliverable, each library also under the Windows name the system looks it up by, and
# the 32-bit bridge in lib32/ when it was built; then that ribexpand, run from the
# install with only the install folder on its procedural search path, expands a RIB
# naming "corvaneDSO.dll" into the hair's curves. Then the install folder is copied
# elsewhere as a whole: from the copy, with nothing set up, a frame naming only
# "corvaneDSO" expands; with the renderer library taken out of the copy, the procedural
# (driven by PROBE, a renderer of its own) and hairrib say why their bridge did not load.
#   -DBUILD_DIR= -DSOURCE_DIR= -DWORK_DIR= -DWITH_32BIT= -DPROBE=
cmake_minimum_required(VERSION 3.25)

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}): ${errors}")
endif()

set(failures "")
macro(fail text)
  string(APPEND failures "  ${text}\n")
endmacro()

# The ELF class byte: 01 for a 32-bit file, 02 for a 64-bit one.
function(elf_class file out)
  file(READ ${file} bytes OFFSET 4 LIMIT 1 HEX)
  set(${out} ${bytes} PARENT_SCOPE)
endfunction()

set(programs hairrib hairinfo ribexpand ribgenhost ribsample hairgen hairshape hairview)
set(libraries
  IPrman.so IPrmanDSO.so IPrmanRMS.so corvaneDSO.so corvaneRibGen.so mirrelRibGen.so
  ZoHairShaper.so ZoDelayMaya.so corvaneMaya.so mirrelMaya.so libcorvaneMath.so
  libprman.so RenderMan_for_Maya.so libFoundation.so libOpenMaya.so)
# Windows name = the file it stands for.
set(links
  IPrman.dll=IPrman.so IPrmanDSO.dll=IPrmanDSO.so IPrmanRMS.dll=IPrmanRMS.so
  corvaneDSO.dll=corvaneDSO.so corvaneRibGen.dll=corvaneRibGen.so mirrelRibGen.dll=mirrelRibGen.so
  ZoHairShaper.dll=ZoHairShaper.so ZoDelayMaya.dll=ZoDelayMaya.so
  corvaneMaya.mll=corvaneMaya.so mirrelMaya.mll=mirrelMaya.so)
if(WITH_32BIT)
  list(APPEND libraries lib32/IPrman.so)
  list(APPEND links lib32/IPrman.dll=IPrman.so)
endif()

foreach(program ${programs})
  if(NOT EXISTS ${prefix}/${program} OR IS_DIRECTORY ${prefix}/${program})
    fail("program ${program} missing")
  endif()
endforeach()
foreach(library ${libraries})
  if(NOT EXISTS ${prefix}/${library})
    fail("library ${library} missing")
  endif()
endforeach()
foreach(link ${links})
  string(REPLACE "=" ";" pair ${link})
  list(GET pair 0 name)
  list(GET pair 1 target)
  if(NOT IS_SYMLINK ${prefix}/${name})
    fail("${name} is not a link")
    continue()
  endif()
  file(READ_SYMLINK ${prefix}/${name} pointee)
  # A relative link keeps working wherever the install is moved.
  if(NOT pointee STREQUAL target)
    fail("${name} points at ${pointee}, not ${target}")
  endif()
endforeach()
if(WITH_32BIT AND EXISTS ${prefix}/lib32/IPrman.so)
  elf_class(${prefix}/lib32/IPrman.so class32)
  elf_class(${prefix}/IPrman.so class64)
  if(NOT class32 STREQUAL "01" OR NOT class64 STREQUAL "02")
    fail("lib32/IPrman.so is ELF class ${class32} and IPrman.so ${class64}; expected 01 and 02")
  endif()
endif()

# ribexpand from the install, nothing of the build on any path it uses.
set(hair ${SOURCE_DIR}/examples/sample.hair)
function(expand name searchpath result)
  file(WRITE ${WORK_DIR}/${name}.rib
    "Option \"searchpath\" \"procedural\" [\"${searchpath}\"]\n"
    "WorldBegin\n"
    "Procedural \"DynamicLoad\" [\"corvaneDSO.dll\" \"${hair}\"] [-100 100 -100 100 -100 100]\n"
    "WorldEnd\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH
                          ${prefix}/ribexpand ${name}.rib ${name}-expanded.rib
                  WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE status ERROR_VARIABLE errors)
  set(text "")
  if(EXISTS ${WORK_DIR}/${name}-expanded.rib)
    file(READ ${WORK_DIR}/${name}-expanded.rib text)
  endif()
  set(${result} "${status}|${errors}|${text}" PARENT_SCOPE)
endfunction()

expand(installed ${prefix} result)
string(REPLACE "|" ";" parts "${result}")
list(GET parts 0 status)
if(NOT status EQUAL 0 OR NOT result MATCHES "Curves" OR result MATCHES "Procedural \"DynamicLoad\"")
  fail("ribexpand from the install did not expand corvaneDSO.dll: ${result}")
endif()
# The search path is what finds it: a folder without the procedural finds nothing.
file(MAKE_DIRECTORY ${WORK_DIR}/empty)
expand(elsewhere ${WORK_DIR}/empty result)
if(result MATCHES "Curves" OR NOT result MATCHES "not found in the procedural search path")
  fail("ribexpand found corvaneDSO.dll outside its procedural search path: ${result}")
endif()

# The install copied as a whole: links stay links, and everything the procedural needs
# comes along.
set(copy ${WORK_DIR}/copied/hair-tools)
file(MAKE_DIRECTORY ${WORK_DIR}/copied)
file(COPY ${prefix}/ DESTINATION ${copy})
if(NOT IS_SYMLINK ${copy}/corvaneDSO.dll)
  fail("the copy of the install turned the link corvaneDSO.dll into a file")
endif()
file(MAKE_DIRECTORY ${WORK_DIR}/shot)
# No search path, no library path, a working folder of its own: the renderer library's
# own folder is where a bare procedural name is looked for.
file(WRITE ${WORK_DIR}/shot/frame.rib
  "WorldBegin\n"
  "Procedural \"DynamicLoad\" [\"corvaneDSO\" \"${hair}\"] [-100 100 -100 100 -100 100]\n"
  "WorldEnd\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${copy}/ribexpand frame.rib expanded.rib
                WORKING_DIRECTORY ${WORK_DIR}/shot RESULT_VARIABLE status ERROR_VARIABLE errors)
set(text "")
if(EXISTS ${WORK_DIR}/shot/expanded.rib)
  file(READ ${WORK_DIR}/shot/expanded.rib text)
endif()
if(NOT status EQUAL 0 OR NOT text MATCHES "Curves" OR text MATCHES "DynamicLoad")
  fail("ribexpand from a copy of the install did not expand corvaneDSO: ${status}|${errors}|${text}")
endif()

# Without the renderer library the bridges cannot load, and each loader says why, on the
# line after its own: the missing library by name.
file(REMOVE ${copy}/libprman.so)
function(says_why output fixed result)
  string(FIND "${output}" "${fixed}" at)
  if(at EQUAL -1 OR NOT output MATCHES "libprman\\.so")
    set(${result} FALSE PARENT_SCOPE)
  else()
    set(${result} TRUE PARENT_SCOPE)
  endif()
endfunction()
if(PROBE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${PROBE} ${copy} convert:${hair} free:0
                  WORKING_DIRECTORY ${WORK_DIR}/shot OUTPUT_VARIABLE out ERROR_VARIABLE errors)
  says_why("${errors}" "Module IPrmanDSO.dll not found\nModule IPrmanDSO.dll: " explained)
  if(NOT explained)
    fail("the procedural did not say why its bridge did not load: ${out}${errors}")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${copy}/hairrib ${hair} out.rib
                WORKING_DIRECTORY ${WORK_DIR}/shot OUTPUT_QUIET ERROR_VARIABLE errors)
says_why("${errors}" "Module IPrman.dll not found\nModule IPrman.dll: " explained)
if(NOT explained)
  fail("hairrib did not say why its bridge did not load: ${errors}")
endif()

if(failures)
  message(FATAL_ERROR "The install in ${prefix} is not complete:\n${failures}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
message(STATUS "The install holds every deliverable and expands corvaneDSO.dll from its own folder")

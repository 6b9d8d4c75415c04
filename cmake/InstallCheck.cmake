# Run by CTest: installs the build into a fresh folder and checks that it holds every
# deliverable, each library also under the Windows name the system looks it up by, and
# the 32-bit bridge in lib32/ when it was built; then that ribexpand, run from the
# install with only the install folder on its procedural search path, expands a RIB
# naming "corvaneDSO.dll" into the hair's curves. Then the install folder is copied
# elsewhere as a whole: from the copy, with nothing set up, a frame naming only
# "corvaneDSO" expands; with the renderer library taken out of the copy, the procedural
# (driven by PROBE, a renderer of its own) and hairrib say why their bridge did not load.
#
# In the Windows build (WINDOWS on) each deliverable carries its Windows name itself, and
# the folder must work when copied to a Windows machine: every program and DLL in it is a
# 64-bit PE file whose imports (read with OBJDUMP) are met inside the folder or by
# Windows itself. The programs run under RUN, the emulator.
#   -DBUILD_DIR= -DSOURCE_DIR= -DWORK_DIR= -DWITH_32BIT= -DPROBE= [-DWINDOWS=ON -DRUN=emulator|with|bars -DOBJDUMP=]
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
# A function, not a macro: a macro would read the text again as code, and a message of
# Windows paths (backslashes) would stop the script instead of being reported.
function(fail text)
  set(failures "${failures}  ${text}\n" PARENT_SCOPE)
endfunction()

# The ELF class byte: 01 for a 32-bit file, 02 for a 64-bit one.
function(elf_class file out)
  file(READ ${file} bytes OFFSET 4 LIMIT 1 HEX)
  set(${out} ${bytes} PARENT_SCOPE)
endfunction()

if(WINDOWS)
  string(REPLACE "|" ";" run "${RUN}")
  set(exe .exe)
  set(renderer_library libprman.dll)
  # hairview needs libpng, which has no MinGW-w64 package: the Windows build has none.
  set(programs hairrib.exe hairinfo.exe ribexpand.exe ribgenhost.exe ribsample.exe hairgen.exe hairshape.exe)
  set(libraries
    IPrman.dll IPrmanDSO.dll IPrmanRMS.dll corvaneDSO.dll corvaneRibGen.dll mirrelRibGen.dll
    ZoHairShaper.dll ZoDelayMaya.dll corvaneMaya.mll mirrelMaya.mll libcorvaneMath.dll
    libprman.dll RenderMan_for_Maya.dll libFoundation.dll libOpenMaya.dll)
  set(links "")
else()
  set(run "")
  set(exe "")
  set(renderer_library libprman.so)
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
endif()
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

# What a Windows machine brings to a program: the system's own DLLs. Anything else a
# program or DLL of the install imports must sit in the install folder.
set(windows_dlls
  kernel32.dll msvcrt.dll user32.dll advapi32.dll shell32.dll ole32.dll ws2_32.dll psapi.dll bcrypt.dll ntdll.dll)
if(WINDOWS)
  file(GLOB installed RELATIVE ${prefix} ${prefix}/*)
  set(here "")
  foreach(name ${installed})
    string(TOLOWER "${name}" name)
    list(APPEND here ${name})
  endforeach()
  foreach(name ${programs} ${libraries})
    if(NOT EXISTS ${prefix}/${name})
      continue()
    endif()
    execute_process(COMMAND ${OBJDUMP} -p ${prefix}/${name} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT dump MATCHES "file format pei-x86-64")
      fail("${name} is no 64-bit Windows PE file")
      continue()
    endif()
    string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
    foreach(import ${imports})
      string(REGEX REPLACE "DLL Name: *" "" import "${import}")
      string(STRIP "${import}" import)
      string(TOLOWER "${import}" key)
      if(NOT key IN_LIST here AND NOT key IN_LIST windows_dlls AND NOT key MATCHES "^api-ms-win-")
        fail("${name} imports ${import}, which is neither in the install nor part of Windows")
      endif()
    endforeach()
  endforeach()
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
                          ${run} ${prefix}/ribexpand${exe} ${name}.rib ${name}-expanded.rib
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
if(NOT WINDOWS AND NOT IS_SYMLINK ${copy}/corvaneDSO.dll)
  fail("the copy of the install turned the link corvaneDSO.dll into a file")
endif()
file(MAKE_DIRECTORY ${WORK_DIR}/shot)
# No search path, no library path, a working folder of its own: the renderer library's
# own folder is where a procedural is looked for, named as the RIB names it or without
# its ending.
file(WRITE ${WORK_DIR}/shot/frame.rib
  "WorldBegin\n"
  "Procedural \"DynamicLoad\" [\"corvaneDSO\" \"${hair}\"] [-100 100 -100 100 -100 100]\n"
  "Procedural \"DynamicLoad\" [\"corvaneDSO.dll\" \"${hair}\"] [-100 100 -100 100 -100 100]\n"
  "WorldEnd\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${run} ${copy}/ribexpand${exe} frame.rib expanded.rib
                WORKING_DIRECTORY ${WORK_DIR}/shot RESULT_VARIABLE status ERROR_VARIABLE errors)
set(text "")
if(EXISTS ${WORK_DIR}/shot/expanded.rib)
  file(READ ${WORK_DIR}/shot/expanded.rib text)
endif()
string(REGEX MATCHALL "\nCurves " curves "\n${text}")
list(LENGTH curves curves)
if(NOT status EQUAL 0 OR NOT curves EQUAL 2 OR text MATCHES "DynamicLoad")
  fail("ribexpand from a copy of the install did not expand corvaneDSO and corvaneDSO.dll: ${status}|${errors}|${text}")
endif()

# Without the renderer library the bridges cannot load, and each loader says why, on the
# line after its own: on Linux the missing library by name; Windows's reason names no
# file ("The specified module could not be found").
file(REMOVE ${copy}/${renderer_library})
function(says_why output fixed result)
  string(FIND "${output}" "${fixed}" at)
  if(WINDOWS)
    set(reason "${fixed}[^\n]+\n")
  else()
    set(reason "libprman\\.so")
  endif()
  if(at EQUAL -1 OR NOT output MATCHES "${reason}")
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
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${run} ${copy}/hairrib${exe} ${hair} out.rib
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

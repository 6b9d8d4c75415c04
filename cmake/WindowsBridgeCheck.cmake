# Run by CTest in the 32-bit Windows build: the static-client bridge, read from its file.
# It is a 32-bit DLL; it exports getIPrman and getISlo under exactly those names (no
# leading underscore, no "@n" of __stdcall) and nothing else, no Ri function of the
# client inside it among them; and it needs nothing beyond Windows itself and the C
# runtime, the tool chain's libraries being linked in.
#   -DOBJDUMP= -DDLL=
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${DLL}")
endif()
set(failures "")
if(NOT headers MATCHES "file format pei-i386")
  string(APPEND failures "  not a 32-bit PE file\n")
endif()
if(NOT headers MATCHES "\n[ \t]+DLL\n")
  string(APPEND failures "  not a DLL\n")
endif()

# The export table's names: the lines after "[Ordinal/Name Pointer] Table" up to a blank.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)*" table "${headers}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" entries "${table}")
set(exports "")
foreach(entry ${entries})
  string(REGEX REPLACE "^\\[ *[0-9]+\\] " "" name "${entry}")
  list(APPEND exports ${name})
endforeach()
list(SORT exports)
if(NOT exports STREQUAL "getIPrman;getISlo")
  string(APPEND failures "  exports [${exports}], not [getIPrman;getISlo]\n")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
foreach(import ${imports})
  string(REGEX REPLACE "^DLL Name: " "" dll "${import}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll MATCHES "^(kernel32|msvcrt|user32|advapi32|ws2_32)\\.dll$")
    string(APPEND failures "  needs ${dll} at run time\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${DLL}:\n${failures}")
endif()

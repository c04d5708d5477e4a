# Run by `cmake --install`: writes the menu entry naming the installed program by its full path
# under the prefix given now, quoted as the desktop entry format asks, so that it starts whether
# or not that bin/ is on the PATH. Set by the caller: entry_in, entry_out, bindir.
if(IS_ABSOLUTE "${bindir}")
  set(exec "${bindir}/morlinta")
else()
  set(exec "${CMAKE_INSTALL_PREFIX}/${bindir}/morlinta")
endif()
# Inside the quotes \ " ` $ take a backslash; the value's own escapes then double each backslash.
foreach(c "\\" "\"" "`" "$")
  string(REPLACE "${c}" "\\${c}" exec "${exec}")
endforeach()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(MORLINTA_EXEC "\"${exec}\"")
configure_file("${entry_in}" "${entry_out}" @ONLY)

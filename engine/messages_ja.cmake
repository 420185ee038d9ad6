# The Japanese texts of the message boxes, as the batch driver prints them,
# read from the Japanese catalogue, the one place where they are written:
# every message there marked in the sources with `//~ message NAME` (NAME a
# Message of engine/messages.h) becomes `kNAMEMessage` in the header.
#
#   zandrel_write_message_texts(CATALOGUE HEADER)
function(zandrel_write_message_texts catalogue header)
  file(READ ${catalogue} text)
  set(lines)
  set(names)
  string(FIND "${text}" "<message" start)
  while(start GREATER -1)
    string(SUBSTRING "${text}" ${start} -1 text)
    string(FIND "${text}" "</message>" end)
    if(end EQUAL -1)
      message(FATAL_ERROR "${catalogue}: a <message> without its end")
    endif()
    string(SUBSTRING "${text}" 0 ${end} entry)
    if(entry MATCHES "<extra-message>([A-Za-z]+)</extra-message>")
      set(name ${CMAKE_MATCH_1})
      if(name IN_LIST names)
        message(FATAL_ERROR "${catalogue}: the message ${name} is marked twice")
      endif()
      list(APPEND names ${name})
      if(NOT entry MATCHES "<translation>([^<]+)</translation>")
        message(FATAL_ERROR "${catalogue}: the message ${name} has no finished translation")
      endif()
      set(translation "${CMAKE_MATCH_1}")
      # The catalogue's XML escapes, then a C++ string's.
      foreach(pair "&lt;|<" "&gt;|>" "&quot;|\"" "&apos;|'" "&amp;|&")
        string(REPLACE "|" ";" pair "${pair}")
        list(GET pair 0 escaped)
        list(GET pair 1 plain)
        string(REPLACE "${escaped}" "${plain}" translation "${translation}")
      endforeach()
      string(REPLACE "\\" "\\\\" translation "${translation}")
      string(REPLACE "\"" "\\\"" translation "${translation}")
      string(REPLACE "\n" "\\n" translation "${translation}")
      string(APPEND lines "inline const Text k${name}Message = u\"${translation}\";\n")
    endif()
    string(SUBSTRING "${text}" ${end} -1 text)
    string(FIND "${text}" "<message" start)
  endwhile()
  file(RELATIVE_PATH from ${PROJECT_SOURCE_DIR} ${catalogue})
  set(content "// Made from ${from} when the build is configured: edit the catalogue.
#pragma once

#include \"engine/text.h\"

namespace zandrel {

${lines}
}  // namespace zandrel
")
  # Written only when it changes, so that nothing is rebuilt for nothing.
  if(EXISTS ${header})
    file(READ ${header} before)
    if(before STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${header} "${content}")
endfunction()

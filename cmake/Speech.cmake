# Speaks the briefing lines listed in DIR/lines.tsv (see app/speech_lines.cpp)
# into DIR/<stem>.wav with espeak-ng (ESPEAK: its path, empty when the build
# found none). A file that is already there is the same line in the same
# voice (its name is a hash of both) and is kept; files no line names any
# more are removed. DIR/status says what was done: "made N" or "none".
#   cmake -DDIR=... -DESPEAK=... -P Speech.cmake
cmake_minimum_required(VERSION 3.25)
file(STRINGS "${DIR}/lines.tsv" entries)
list(LENGTH entries total)
if(NOT ESPEAK OR NOT EXISTS "${ESPEAK}")
  message(STATUS "espeak-ng not found: the ${total} briefing lines stay silent")
  file(WRITE "${DIR}/status" "none\n")
  return()
endif()

set(wanted "")
set(made 0)
foreach(entry IN LISTS entries)
  string(REPLACE "\t" ";" fields "${entry}")
  list(GET fields 0 stem)
  list(GET fields 1 voice)
  list(GET fields 2 pitch)
  list(GET fields 3 speed)
  list(APPEND wanted "${stem}")
  if(EXISTS "${DIR}/${stem}.wav")
    continue()
  endif()
  execute_process(
    COMMAND "${ESPEAK}" -v "${voice}" -p "${pitch}" -s "${speed}" -f "${DIR}/${stem}.txt" -w "${DIR}/${stem}.wav.part"
    RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE complaint)
  if(failed)
    message(WARNING "espeak-ng could not speak ${DIR}/${stem}.txt (${voice}): ${complaint}")
    file(REMOVE "${DIR}/${stem}.wav.part")
  else()
    file(RENAME "${DIR}/${stem}.wav.part" "${DIR}/${stem}.wav")
    math(EXPR made "${made} + 1")
  endif()
endforeach()

file(GLOB present "${DIR}/*.wav" "${DIR}/*.txt")
foreach(file IN LISTS present)
  get_filename_component(stem "${file}" NAME_WE)
  if(NOT stem IN_LIST wanted)
    file(REMOVE "${file}")
  endif()
endforeach()
message(STATUS "Briefings spoken: ${made} new of ${total} lines")
file(WRITE "${DIR}/status" "made ${total}\n")

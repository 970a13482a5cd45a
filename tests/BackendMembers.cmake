# Fails when the program could reach what only the toolkit's backends may: each snippet below is
# what a form or the program body would write, and must not compile with the public headers
# alone; the first, which uses the same headers as the program does, must. A snippet that
# compiles, or fails without naming what it reaches for, fails the test.
#   cmake -DROOT=<source tree> -DCXX=<compiler> -DWORK=<folder> -P BackendMembers.cmake
if(NOT ROOT OR NOT CXX OR NOT WORK)
  message(FATAL_ERROR "give -DROOT=<source tree> -DCXX=<compiler> -DWORK=<folder>")
endif()
file(MAKE_DIRECTORY "${WORK}")
set(prelude "#include \"toolkit/Forms.h\"\n#include \"toolkit/StdCtrls.h\"\nvoid Reach(TForm& Form, TLabel& Label) {\n")

function(compile name body result output)
  file(WRITE "${WORK}/${name}.cpp" "${prelude}  ${body};\n}\n")
  execute_process(COMMAND "${CXX}" -std=c++20 -fsyntax-only "-I${ROOT}" "${WORK}/${name}.cpp"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result} ${status} PARENT_SCOPE)
  set(${output} "${out}" PARENT_SCOPE)
endfunction()

compile(public "Form.SetCaption(Label.Caption()), Application->Terminate(), (void)Application->ModalShowing()" status out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "what the program may call does not compile:\n${out}")
endif()

# the name the compiler must give | what reaches for it (a statement without its semicolon)
set(reaches
  "Peer|(void)&Label.Peer()"
  "Peer|(void)&Application->Peer()"
  "PeerOf|(void)&PeerOf(Label)"
  "TPeerAccess|(void)&TPeerAccess::Of(Label)"
  "BeginOwnedModal|Form.BeginOwnedModal()"
  "EndOwnedModal|Form.EndOwnedModal()"
  "SuspendTopMost|Application->SuspendTopMost(&Form)"
  "RestoreTopMost|Application->RestoreTopMost()"
  "ScreensChanged|Application->ScreensChanged()"
  "ScreensChanged|TApplicationPeer::ScreensChanged(*Application)"
  "TOwnedModal|TOwnedModal Modal(Form)")
set(reachable "")
set(index 0)
foreach(reach IN LISTS reaches)
  string(REPLACE "|" ";" parts "${reach}")
  list(GET parts 0 name)
  list(GET parts 1 body)
  math(EXPR index "${index} + 1")
  compile(reach${index} "${body}" status out)
  if(status EQUAL 0)
    list(APPEND reachable "${body}  (compiles)")
  elseif(NOT out MATCHES "${name}")
    list(APPEND reachable "${body}  (fails without naming ${name}:\n${out})")
  endif()
endforeach()
if(reachable)
  list(JOIN reachable "\n  " listed)
  message(FATAL_ERROR "the program could reach the backends' members:\n  ${listed}")
endif()
message(STATUS "the backends' members are out of the program's reach")

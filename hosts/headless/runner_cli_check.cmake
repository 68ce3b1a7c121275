# Runs kinetra-headless as a user of its command line would and checks what the
# runner promises: exit codes, messages, snapshot files and log lines, with
# relative paths taken from where the runner was started (not from --data).
#   cmake -DRUNNER=<kinetra-headless> -DDATA=<data dir> -DWORK=<scratch dir> -P runner_cli_check.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(expect what)
  if(NOT (${ARGN}))
    message(FATAL_ERROR "runner: expected ${what}")
  endif()
endfunction()

execute_process(COMMAND ${RUNNER} --data ${DATA} --key-script "Enter Entr" WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
expect("exit code 2 for an unknown token, got ${rc}" rc EQUAL 2)
expect("the unknown token named, got: ${err}" err MATCHES "unknown key token 'Entr'")

execute_process(COMMAND ${RUNNER} --data ${DATA} --frobnicate WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
expect("exit code 2 for an unknown option, got ${rc}" rc EQUAL 2)

file(WRITE ${WORK}/keys.txt "# no key at all\n")
execute_process(COMMAND ${RUNNER} --data ${DATA} --keys keys.txt --snap-dir snaps --log run.log
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc ERROR_VARIABLE err)
expect("exit code 3 when the script is used up, got ${rc}: ${err}" rc EQUAL 3)
expect("the exhausted message, got: ${err}" err STREQUAL "kinetra-headless: key script exhausted at wait 1\n")
expect("the first wait's snapshot" EXISTS ${WORK}/snaps/0001.png)
file(STRINGS ${WORK}/run.log log)
list(GET log -3 wait)
list(GET log -2 view)
list(GET log -1 exit)
expect("the wait logged, got ${wait}" wait MATCHES "^{\"t\":[0-9]+,\"ev\":\"wait\",\"n\":1,\"mode\":\"(text|graphics)\",\"keys\":\"Any\"}$")
expect("the title screen's view logged, got ${view}" view MATCHES "^{\"t\":[0-9]+,\"ev\":\"view\",\"wait\":1,\"text\":\".+\"}$")
expect("the exit logged, got ${exit}" exit MATCHES "^{\"t\":[0-9]+,\"ev\":\"exit\",\"code\":3}$")

# Frames: one PNG a delay, in a directory relative to where the runner started.
execute_process(COMMAND ${RUNNER} --data ${DATA} --key-script "" --frames-dir frames
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc ERROR_VARIABLE err)
expect("exit code 3 with frames, got ${rc}: ${err}" rc EQUAL 3)
expect("the title screen's first frame" EXISTS ${WORK}/frames/0000-00001.png)
# Quit from the menu: past the title screen, four times Down, Enter.
execute_process(COMMAND ${RUNNER} --data ${DATA} --key-script "Space Down Down Down Down Enter"
                        --snap-dir quit
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc ERROR_VARIABLE err)
expect("exit code 0 after Quit, got ${rc}: ${err}" rc EQUAL 0)
file(STRINGS ${WORK}/quit/0006.txt menu)
list(GET menu 15 quitRow)
expect("item 5 on row 16, got '${quitRow}'" quitRow MATCHES "^             5\\. QUIT +$")
file(STRINGS ${WORK}/quit/0006.attr attrs)
list(GET attrs 40 quitBackground)
string(SUBSTRING "${quitBackground}" 13 50 bar)
expect("item 5's bar red (4) from column 14 to 63, got ${quitBackground}" bar MATCHES "^4+$")
# An error's screen: snapshot after the last wait's, with the message on it;
# the log's error line carries the whole message, its "File:" line too.
file(COPY ${DATA}/ DESTINATION ${WORK}/broken)
file(REMOVE ${WORK}/broken/intr1.tex)
execute_process(COMMAND ${RUNNER} --data=broken --key-script=Space\ Enter --snap-dir=error
                        --log=error.log
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc ERROR_VARIABLE err)
expect("exit code 2 for a missing file, got ${rc}: ${err}" rc EQUAL 2)
expect("the message and its file on stderr, got: ${err}"
       err MATCHES "^Runtime error 2\nFile: [^\n]*broken/intr1\\.tex\n$")
expect("the error's screen as the snapshot after wait 2" EXISTS ${WORK}/error/0003.png)
file(READ ${WORK}/error/0003.txt screen)
expect("the snapshot shows the message, got: ${screen}" screen MATCHES "Runtime error 2")
file(STRINGS ${WORK}/error.log log)
list(GET log -2 error)
expect("the whole message logged, got ${error}"
       error MATCHES "^{\"t\":[0-9]+,\"ev\":\"error\",\"text\":\"Runtime error 2\",\"detail\":\"File: [^\"]*broken/intr1\\.tex\"}$")
file(REMOVE_RECURSE ${WORK})

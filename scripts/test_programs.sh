# Sourced by scripts/test and scripts/sweep_seeds (run from the checkout's
# top folder): the sanitizers' settings every test run uses, and which test
# programs run whole.

export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The unit and display test programs of a build folder: every test program
# but the whole-program tests' (one per process under CTest: each test
# starts programs of its own from nothing) and the test game server.
unit_programs() {
  find "$1/tests" -maxdepth 1 -type f -executable -name 'test_*' ! -name test_game_server ! -name test_e2e_gui | sort
}

# The command line that runs a test program whole: a display program on an
# X server of its own.
whole_command() {
  case $1 in
    *_gui) echo "tests/support/own_display.sh $1";;
    *) echo "$1";;
  esac
}

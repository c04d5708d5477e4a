# Sourced by scripts/deps and scripts/test_locale: running a command as root.
# as_root CMD...: as it is when root, through sudo otherwise. apt-get's non-interactive setting
# is handed through env, since sudo drops the caller's environment.
root_command_ready() { [ "$(id -u)" -eq 0 ] || command -v sudo >/dev/null; }
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    env DEBIAN_FRONTEND=noninteractive "$@"
  else
    sudo env DEBIAN_FRONTEND=noninteractive "$@"
  fi
}

# Sourced by scripts/fuzz.sh and scripts/fuzz_long.sh: the libFuzzer
# targets in the order they run, each one's seed corpus (fuzz/corpus/<kind>),
# and the limits of every run, the same for both so that a corpus suits both.
fuzz_targets=(fuzz_pattern_files fuzz_settings_file fuzz_replay_trace fuzz_external_requests fuzz_preferences_file fuzz_action_text)
declare -A fuzz_seeds=([fuzz_pattern_files]=patterns [fuzz_settings_file]=settings
  [fuzz_replay_trace]=traces [fuzz_external_requests]=requests [fuzz_preferences_file]=preferences [fuzz_action_text]=actions)
fuzz_limits=(-timeout=10 -rss_limit_mb=2048 -max_len=4096)

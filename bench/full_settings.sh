# Shared by the window benchmarks: sourced, not run.
# 20 history lines, 26 variables, 5 functions, the options off (the window opens at start);
# full_settings 1 makes it resident (the calculator closed at start).
full_settings() {
  local resident=${1:-0} i n c
  printf '[Window Position]\nX Position=200\nY Position=150\n[Input History]\n'
  for i in $(seq 0 19); do printf 'History%d=sin(%d)*fnb(%d,A)+B/%d\n' "$i" "$i" "$i" "$((i + 1))"; done
  printf '[Variable]\n'
  for c in A B C D E F G H I J K L M N O P Q R S T U V W X Y Z; do printf '%s=%s.25\n' "$c" "$RANDOM"; done
  printf '[User Function]\n'
  i=1
  for n in a b c d e; do
    printf 'Name%d=fn%s\nExpr%d=@0*@0+@1*%d-sqrt(fabs(@2))+pow(@3,2)/(1+@4)\n' "$i" "$n" "$i" "$i"
    i=$((i + 1))
  done
  printf '[Option]\nResident=%d\nTop Most Window=0\nAuto Copy=0\n' "$resident"
}

#!/usr/bin/env bash
# scaled_display.sh WAY TEST: runs TEST at each desktop scale the pictures are
# made for, set in one way: `factor` (QT_SCALE_FACTOR), `screen`
# (QT_SCREEN_SCALE_FACTORS), `dpi-POLICY` (Xft.dpi in the X resources, under
# that QT_SCALE_FACTOR_ROUNDING_POLICY) or `dpi-unscaled` (Xft.dpi with Qt's
# scaling off). NUPO_RATIO tells the test the device pixel ratio that must
# come of it. Runs inside scripts/desktop-session; every scale runs, and any
# that fails fails the whole.
set -uo pipefail
way=$1
test=$2
failed=()
for scale in 1 1.25 1.5 1.75 2 2.5 3; do
    settings=()
    ratio=$scale
    dpi=$(awk -v s="$scale" 'BEGIN { print 96 * s }')
    case $way in
    factor) settings=(QT_SCALE_FACTOR="$scale") ;;
    screen) settings=(QT_SCREEN_SCALE_FACTORS="$scale") ;;
    dpi-unscaled)
        settings=(QT_ENABLE_HIGHDPI_SCALING=0)
        ratio=1
        ;;
    dpi-*)
        policy=${way#dpi-}
        settings=(QT_SCALE_FACTOR_ROUNDING_POLICY="$policy")
        ratio=$(awk -v s="$scale" -v p="$policy" 'BEGIN {
            f = int(s)
            if (p == "Round") r = s - f >= 0.5 ? f + 1 : f
            else if (p == "RoundPreferFloor") r = s - f > 0.5 ? f + 1 : f
            else if (p == "Ceil") r = s > f ? f + 1 : f
            else if (p == "Floor") r = f
            else r = s
            print r }')
        ;;
    *)
        echo "no such way: $way" >&2
        exit 2
        ;;
    esac
    # What xrdb would load: the server's resources, read by Qt at start.
    if [[ $way == dpi-* ]]; then
        xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$dpi"
        settings+=(XFT_DPI="$dpi")
    fi
    echo "--- at $scale by $way: ${settings[*]}, ratio $ratio"
    env "${settings[@]}" NUPO_RATIO="$ratio" "$test" || failed+=("$scale")
done
if ((${#failed[@]})); then
    echo "failed by $way at ${failed[*]}" >&2
    exit 1
fi

"""Starts the screen reader Orca from its Python module, so that it does not
refuse to start while another Orca runs on the machine, as its launcher does.
orca_launch.py LOG PREFERENCES: every line it speaks goes to LOG as it is
spoken; PREFERENCES is a folder of its own. Braille is off, as there is no display
for it."""

import sys

from orca import debug

debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1)

from orca import orca  # noqa: E402

# Orca 48 reaches its settings through settings_manager.get_manager(), with
# names of another style; older ones through orca.getSettingsManager().
if hasattr(orca, "getSettingsManager"):
    manager = orca.getSettingsManager()
    prefs_dir = manager.getPrefsDir
else:
    from orca import settings_manager  # noqa: E402

    manager = settings_manager.get_manager()
    prefs_dir = manager.get_prefs_dir
manager.activate(sys.argv[2], {"enableBraille": False})
sys.path.insert(0, prefs_dir())
sys.exit(orca.main())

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

manager = orca.getSettingsManager()
manager.activate(sys.argv[2], {"enableBraille": False})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())

"""What the game shows and the files it writes, as every Python test (and
bench/) knows them: one copy of each, written down from the story and the
game's rules, never taken from the program's output.

The logo is in tests/data/logo.txt, the one copy that the C++ tests read
too (through tests/CMakeLists.txt).
"""

from pathlib import Path

from tests import texts

# --- The title ---------------------------------------------------------------------

# 32 rows of 50 characters of "#", "1" and "_", drawn behind LOGO_INDENT.
LOGO_ROWS = (Path(__file__).resolve().parent / "data" / "logo.txt").read_text(encoding="ascii").splitlines()
LOGO_INDENT = "\t       "
LOGO_CHARS = sum(len(row) for row in LOGO_ROWS)
TITLE = texts.text("game_texts", "title")

# --- The questions and the game's own lines ------------------------------------------

NEW_GAME_QUESTION = texts.text("game_texts", "new_game")
LOAD_QUESTION = texts.text("game_texts", "load")
NAME_QUESTION = texts.text("hero_texts", "name")
CLASS_QUESTION = texts.text("hero_texts", "class_question")
MODE_QUESTION = texts.text("chapter01_texts", "mode")
WRONG_INPUT = texts.text("game_texts", "wrong_input")
LOADING = texts.text("game_texts", "loading")
AUTOSAVE = texts.text("game_texts", "autosave")
# The closing pause, as the platform's own press-any-key message.
PAUSE_MESSAGE = texts.text("game_texts", "pause")
# The powder's second question, after each dose taken.
HEAL_MORE_QUESTION = texts.text("hero_texts", "heal_more")
# The zones of the hopeless fight of chapter 1.
HOPELESS_ZONE_QUESTION = texts.text("battle_texts", "zone_hopeless")
# A save that waits for another game (or another tab) saving in the same place.
LOCK_WAIT_LINE = texts.text("game_texts", "lock_wait")

# --- The save files -------------------------------------------------------------------

CHECKPOINT_FILE = "outfile.txt"  # chapter, class, HP
NAME_FILE = "Name_hero.txt"
BACKPACK_FILE = "outinventar.txt"
EQUIPMENT_FILE = "outeqipment.txt"
EXTRA_FILE = "outdop_inv.txt"
READING_MODE_FILE = "text_setting.txt"
DEATHS_FILE = "DeadFile.txt"
# The five files of a checkpoint, and all seven.
CHECKPOINT_FILES = [CHECKPOINT_FILE, NAME_FILE, BACKPACK_FILE, EQUIPMENT_FILE, EXTRA_FILE]
SAVE_FILES = CHECKPOINT_FILES + [READING_MODE_FILE, DEATHS_FILE]
# What a save makes beside them while it runs.
PENDING_MARKER = "save_set.pending"
UNDO_MARKER = "save_set.undo"
LOCK_FILE = "save_set.lock"

"""Real input in a real window: a flood of pointer moves does not put the game
behind the hand, a Ctrl chord typed fast still counts, no window or order
leaves the command window dead, and no order runs that was not given."""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import MENU_X, Game, menu_item_lit, menu_items, menu_y  # noqa: E402

BINARY = os.environ["DEEPSURVEY_BINARY"]
OUTPUT = os.environ.get("DEEPSURVEY_TEST_OUTPUT")

BRIDGE, CAPTAIN, SCIENCE, NAVIGATOR, ENGINEERING, COMMUNICATION, LANDING = 6, 5, 5, 4, 4, 3, 3
# A click behind a flood of moves may be answered this many times later than the
# slower of two clicks without one in the same run (the screen capture's own lag
# and the machine's load are in both).
FLOODED_CLICK_FACTOR = 4


def console_shown(shot):
    """The outer line of the debug console's fading white frame around (75, 50)-(725, 550)."""
    return all(min(shot.rgb(x, y)) >= 240 for x, y in [(75, 200), (75, 400), (300, 50), (500, 50)])


def sweep_lines(shot):
    """Pixels of a sensor scan's blue sweep over the status globe."""
    return shot.count(601, 125, 704, 230, lambda r, g, b: b >= 150 and b > g + 60 and r > 40)


class InputTest(unittest.TestCase):
    def started(self, game):
        self.assertIsNotNone(game.wait_for(lambda s: menu_items(s) == BRIDGE, 60), "the bridge menu never showed")
        time.sleep(0.5)

    def order(self, game, item, items):
        """Clicks a command window item and waits for the menu it leads to."""
        game.click(MENU_X, menu_y(item))
        shot = game.wait_for(lambda s: menu_items(s) == items, 3.0)
        self.assertIsNotNone(shot, "after item %d the command window does not list %d items" % (item, items))
        return shot

    def answered_after(self, game, seen, seconds):
        """Seconds from now to the first screen that shows `seen`, watched for `seconds`; None if none does."""
        start = time.time()
        for taken, shot in harness.watch(game, seconds):
            if seen(shot):
                return max(0.0, taken - start)
        return None

    def click_answered(self, game, item, items, seconds):
        """Seconds from a click on `item` to the menu of `items` items; None if not within `seconds`."""
        game.xdotool("mousemove", MENU_X, menu_y(item))
        game.xdotool("mousedown", 1)
        game.xdotool("mouseup", 1)
        return self.answered_after(game, lambda s: menu_items(s) == items, seconds)

    def test_a_flood_of_moves_leaves_the_click_and_the_ctrl_chord_on_time(self):
        with Game(BINARY, output_dir=OUTPUT, name="input-flood") as game:
            self.started(game)
            quiet = [self.click_answered(game, 2, NAVIGATOR, 3.0), self.click_answered(game, 3, BRIDGE, 3.0)]
            self.assertNotIn(None, quiet, "a click without a flood was not answered")
            limit = FLOODED_CLICK_FACTOR * max(quiet)
            harness.sweep(game, 600)
            delay = self.click_answered(game, 2, NAVIGATOR, 2 * limit)  # "Navigator"
            game.screenshot("after-flood")
            said = "; without a flood %.2f s and %.2f s" % tuple(quiet)
            self.assertIsNotNone(delay, "the click after 600 moves did not open the Navigator menu" + said)
            self.assertLessEqual(delay, limit, "the Navigator menu opened %.2f s after the click" % delay + said)

            harness.sweep(game, 600)
            game.xdotool("key", "ctrl+d")  # pressed and released at once, behind the moves
            shot = game.wait_for(console_shown, 3.0)
            game.screenshot("console")
            self.assertIsNotNone(shot, "Ctrl+D after a flood of moves did not show the debug console")
            harness.sweep(game, 300)
            game.xdotool("key", "ctrl+d")
            self.assertIsNotNone(game.wait_for(lambda s: not console_shown(s), 3.0), "the console stayed")

    def test_descent_away_from_orbit_leaves_the_menu_free(self):
        with Game(BINARY, output_dir=OUTPUT, name="input-descent") as game:
            self.started(game)
            self.order(game, 0, CAPTAIN)   # Captain
            self.order(game, 0, LANDING)   # Land
            game.click(MENU_X, menu_y(1))  # Descent, in interstellar flight
            time.sleep(0.5)
            game.screenshot("descent-in-space")
            self.order(game, 2, CAPTAIN)   # Cancel answers
            self.order(game, 4, BRIDGE)    # and so does Bridge

    def in_orbit(self, name):
        game = Game(BINARY, output_dir=OUTPUT, name=name)
        harness.start_in_orbit(game.folder)
        return game

    def test_in_orbit_hail_then_science_starts_no_scan(self):
        with self.in_orbit("input-hail") as game:
            self.started(game)
            self.assertTrue(harness.orbit_panel_shown(game.look()), "the game did not start in orbit")
            # Communication > Hail leaves its latch lit; Bridge, then Science, starts no scan.
            self.order(game, 5, COMMUNICATION)
            game.click(MENU_X, menu_y(0))
            self.assertIsNotNone(game.wait_for(lambda s: menu_item_lit(s, 0), 2.0), "Hail is not lit")
            self.order(game, 2, BRIDGE)
            self.order(game, 1, SCIENCE)
            for _ in range(8):
                shot = game.look()
                self.assertFalse(menu_item_lit(shot, 0), "Sensors engaged itself")
                self.assertEqual(sweep_lines(shot), 0, "a scan started that nobody ordered")
                time.sleep(0.15)
            game.screenshot("science-without-scan")
            self.order(game, 4, BRIDGE)

    def test_in_orbit_the_starmap_and_the_configuration_leave_the_menu_answering(self):
        with self.in_orbit("input-windows") as game:
            self.started(game)
            self.order(game, 2, NAVIGATOR)
            game.click(MENU_X, menu_y(1))  # Starmap
            time.sleep(0.3)
            self.order(game, 3, BRIDGE)
            self.order(game, 4, ENGINEERING)
            game.click(MENU_X, menu_y(2))  # Configuration
            time.sleep(0.3)
            self.order(game, 3, BRIDGE)
            game.key("e")
            time.sleep(0.3)
            shot = self.order(game, 1, SCIENCE)
            self.assertTrue(harness.orbit_panel_shown(shot), "the orbit view is not shown")
            game.screenshot("orbit-menus-answer")
            game.key("Escape")
            self.assertEqual(game.wait_exit(15), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)

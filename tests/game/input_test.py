"""Real input in a real window: a flood of pointer moves, a spun wheel or a
flood of keys and clicks does not put the game behind the hand, a Ctrl chord
typed fast still counts, no window or order leaves the command window dead, no
order runs that was not given, and what the player is shown is what happens.

Time limits are multiples of a baseline taken in the same run: the time the
game takes to show a plain click, a quiet exit, an untouched descent."""
import os
import subprocess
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


NOTCHES = 80            # a quick flick of the wheel: more presses and releases than SDL's queue holds
CLICKS_SLOWER = 4       # times a plain click's answer time the game may take after a spun wheel
SHIP_BOX = (230, 230, 280, 280)  # the ship's picture in the middle of the flight view


def note(text):
    """A figure measured, in the test's output."""
    sys.stderr.write("  %s\n" % text)


def scan_values(shot):
    """The green pixels of the planet's values, which a finished scan prints after the labels."""
    return shot.count(600, 10, 794, 110, lambda r, g, b: g > 150 and r < 100 and b < 100)


def strip_text(shot):
    """The lit pixels of the bottom strip, where the latest message-log lines show, left
    of the frame-rate figure (which changes every second)."""
    return shot.count(5, 515, 740, 594, lambda r, g, b: r + g + b > 300)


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

    def click_answer(self, game, item, seen, seconds=1.0):
        """Seconds from a click on a command window item to the first screen where
        seen() holds; None if none does within `seconds`."""
        game.move(MENU_X + 1, menu_y(item))
        game.move(MENU_X, menu_y(item))
        start = time.time()
        game.xdotool("mousedown", 1)
        game.xdotool("mouseup", 1)
        for taken, shot in harness.watch(game, seconds):
            if seen(shot):
                return max(0.0, taken - start)
        return None

    def plain_click_time(self, game):
        """The slowest of four plain clicks between the bridge and the Navigator menu: the
        time this game, on this machine, takes now to show what a click did."""
        times = []
        for _ in range(2):
            times.append(self.click_answer(game, 2, lambda s: menu_items(s) == NAVIGATOR))
            times.append(self.click_answer(game, 3, lambda s: menu_items(s) == BRIDGE))
        self.assertNotIn(None, times, "a plain click was not answered")
        return max(times)

    def turning_stops_after(self, game, release):
        """Seconds from `release` (a time) to the last change of the ship's picture seen
        within 1.5 s, while the ship stands still otherwise."""
        shots = harness.watch(game, 1.5)
        last = release
        for (_, before), (taken, shot) in zip(shots, shots[1:]):
            if shot.changed(before, *SHIP_BOX):
                last = taken
        return max(0.0, last - release)

    def test_a_spun_wheel_does_not_delay_the_next_click(self):
        with Game(BINARY, output_dir=OUTPUT, name="input-wheel-click") as game:
            self.started(game)
            click = self.plain_click_time(game)
            game.move(MENU_X, menu_y(2))
            game.xdotool("click", "--repeat", NOTCHES, "--delay", 2, 5)
            delay = self.click_answer(game, 2, lambda s: menu_items(s) == NAVIGATOR, 2.0)
            game.screenshot("click-after-wheel")
            self.assertIsNotNone(delay, "the click after %d notches was lost" % NOTCHES)
            note("plain click %.3f s, click after %d notches %.3f s" % (click, NOTCHES, delay))
            self.assertLessEqual(delay, CLICKS_SLOWER * click,
                                 "the click after %d notches took %.2f s, a plain one %.2f s" % (NOTCHES, delay, click))

    def test_a_spun_wheel_does_not_lose_a_key_release(self):
        with Game(BINARY, output_dir=OUTPUT, name="input-wheel-release") as game:
            self.started(game)
            click = self.plain_click_time(game)
            self.order(game, 2, NAVIGATOR)
            game.click(MENU_X, menu_y(0))  # Maneuver: the helm turns the ship with Left
            self.assertIsNotNone(game.wait_for(lambda s: menu_item_lit(s, 0), 2.0), "Maneuver is not lit")
            game.move(300, 550)
            still = game.look()
            game.xdotool("keydown", "Left")
            time.sleep(0.5)
            self.assertTrue(game.look().changed(still, *SHIP_BOX), "Left held did not turn the ship")
            game.xdotool("click", "--repeat", NOTCHES, "--delay", 2, 4)
            game.xdotool("keyup", "Left")
            stopped = self.turning_stops_after(game, time.time())
            game.screenshot("after-left-released")
            note("turning stopped %.3f s after Left was released" % stopped)
            self.assertLessEqual(stopped, CLICKS_SLOWER * click,
                                 "the ship still turned %.2f s after Left was released (a click shows in %.2f s)"
                                 % (stopped, click))

    def test_a_flood_of_keys_and_clicks_does_not_hold_up_escape(self):
        with Game(BINARY, output_dir=OUTPUT, name="input-quiet-exit") as game:
            self.started(game)
            start = time.time()
            game.xdotool("key", "Escape")
            self.assertEqual(game.wait_exit(15), 0)
            quiet = time.time() - start
        with Game(BINARY, output_dir=OUTPUT, name="input-flooded-exit") as game:
            self.started(game)
            # A quiet exit takes a few hundredths of a second: a plain click's answer
            # keeps the baseline above the noise of the clock.
            baseline = max(quiet, self.plain_click_time(game))
            game.move(300, 550)  # the bottom strip, where a click does nothing
            # 1,000 events: 250 key taps and 250 clicks, each a press and a release.
            game.xdotool("key", "--delay", 0, *(["x"] * 250))
            game.xdotool("click", "--repeat", 250, "--delay", 0, 1)
            start = time.time()
            game.xdotool("key", "Escape")
            try:
                status = game.wait_exit(15)
            except subprocess.TimeoutExpired:
                self.fail("Escape after 1,000 queued keys and clicks did not end the game")
            flooded = time.time() - start
            note("Escape: alone %.3f s, behind 1,000 events %.3f s; baseline %.3f s" % (quiet, flooded, baseline))
            self.assertEqual(status, 0)
            self.assertLessEqual(flooded, 3 * baseline,
                                 "Escape behind a flood ended the game in %.2f s, alone in %.2f s (baseline %.2f s)"
                                 % (flooded, quiet, baseline))

    def click_answered(self, game, item, items, seconds):
        """Seconds from a click on `item` to the menu of `items` items; None if not within `seconds`."""
        return self.click_answer(game, item, lambda s: menu_items(s) == items, seconds)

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

    def test_sensors_in_space_say_why_and_put_their_latch_out(self):
        with Game(BINARY, output_dir=OUTPUT, name="input-sensors-in-space") as game:
            self.started(game)
            self.order(game, 1, SCIENCE)
            before = strip_text(game.look())
            game.click(MENU_X, menu_y(0))  # Sensors, in interstellar flight
            shot = game.wait_for(lambda s: strip_text(s) != before, 2.0)
            game.screenshot("sensors-in-space")
            self.assertIsNotNone(shot, "Sensors in space logged nothing")
            self.assertFalse(menu_item_lit(game.look(), 0), "Sensors stayed lit in space")

    def test_in_orbit_a_site_moved_with_the_arrows_is_where_the_rover_lands(self):
        with self.in_orbit("input-arrowed-site") as game:
            self.started(game)
            self.order(game, 0, CAPTAIN)
            self.order(game, 0, LANDING)
            game.click(MENU_X, menu_y(0))  # Select Site
            self.assertIsNotNone(game.wait_for(lambda s: menu_item_lit(s, 0), 2.0), "Select Site is not lit")
            unmoved = game.look()
            game.tap("Up", 3)
            game.tap("Right", 5)
            shown = game.screenshot("site-moved")
            box = (harness.MAP_LEFT, harness.MAP_TOP, harness.MAP_LEFT + harness.MAP_WIDTH - 1,
                   harness.MAP_TOP + harness.MAP_HEIGHT - 1)
            self.assertGreater(len(shown.changed(unmoved, *box)), 500, "the arrows did not move the cross-hair")
            self.order(game, 1, LANDING)   # releases Select Site
            game.click(MENU_X, menu_y(1))  # Descent
            landed = game.wait_for(lambda s: menu_items(s) == CAPTAIN, 8.0)
            self.assertIsNotNone(landed, "the lander never touched down")
            time.sleep(0.3)
            landed = game.screenshot("landed")
            moved = landed.changed(shown, *box)
            self.assertLess(len(moved), 20, "on the surface the cross-hair is not where it was shown: %d pixels moved"
                            % len(moved))

    def test_in_orbit_a_click_after_pausing_the_scan_does_the_order_clicked(self):
        with self.in_orbit("input-paused-scan") as game:
            self.started(game)
            self.order(game, 1, SCIENCE)
            game.click(MENU_X, menu_y(0))  # Sensors: the scan runs for 30 frames
            game.click(MENU_X, menu_y(4))  # a click on Bridge pauses it
            shot = game.screenshot("scan-paused")
            self.assertEqual(menu_items(shot), SCIENCE, "the click that paused the scan changed the menu")
            self.assertFalse(menu_item_lit(shot, 0), "the scan did not pause")
            self.assertEqual(scan_values(shot), 0, "the scan had finished before the pause")
            game.click(MENU_X, menu_y(4))  # Bridge once more
            self.assertIsNotNone(game.wait_for(lambda s: menu_items(s) == BRIDGE, 3.0),
                                 "Bridge after the paused scan did not open the bridge menu")
            game.screenshot("bridge-after-pause")

    def descent_time(self, game, click_after=None):
        """Seconds from the Descent order to touchdown (the surface's Captain menu), with
        a click on the command window `click_after` seconds into the descent."""
        game.move(MENU_X + 1, menu_y(1))
        game.move(MENU_X, menu_y(1))
        game.xdotool("mousedown", 1)
        game.xdotool("mouseup", 1)
        start = time.time()
        if click_after is not None:
            time.sleep(click_after)
            game.xdotool("mousedown", 1)
            game.xdotool("mouseup", 1)
        # Looked at one screen after another: a tenth of a second apart is close enough
        # for a descent of 50 frames, and far fewer screens to read than a watch.
        while time.time() < start + 8.0:
            taken = time.time()
            if menu_items(game.look()) == CAPTAIN:
                return taken - start
        self.fail("the lander never touched down")

    def test_in_orbit_a_click_mid_descent_does_not_lengthen_it(self):
        with self.in_orbit("input-mid-descent") as game:
            self.started(game)
            self.order(game, 0, CAPTAIN)
            self.order(game, 0, LANDING)
            untouched = self.descent_time(game)
            game.click(MENU_X, menu_y(0))  # Launch
            time.sleep(max(3.0, 2 * untouched))  # the climb takes a frame longer than the descent
            self.order(game, 0, LANDING)   # Land, back in orbit
            clicked = self.descent_time(game, click_after=untouched / 2)
            game.screenshot("landed-after-click")
            note("descent untouched %.2f s, with a click halfway %.2f s" % (untouched, clicked))
            self.assertLessEqual(clicked, 1.2 * untouched,
                                 "with a click halfway the descent took %.2f s, untouched %.2f s" % (clicked, untouched))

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

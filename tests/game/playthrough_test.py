"""A typical game played in a real window with real key and mouse events: the
helm, a flight into the nearest star system and onto one of its planets, a
sensor scan, a landing beside a mineral deposit and a drive onto it, the climb
back to orbit, then the cargo window, the starmap, the ship configuration and
Escape. The way is found from the data files and from what the screen shows,
never from the game's memory, so another galaxy or saved game plays as well."""
import collections
import contextlib
import math
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_data  # noqa: E402
import harness  # noqa: E402
from harness import Game  # noqa: E402

BINARY = os.environ["DEEPSURVEY_BINARY"]
OUTPUT = os.environ.get("DEEPSURVEY_TEST_OUTPUT")
# Another data folder to play instead of the shipped one (another galaxy, another start).
DATA = os.environ.get("DEEPSURVEY_TEST_DATA")

SCREEN_FRAME = (164, 164, 255)
CARGO_FRAME = (0, 255, 0)
STARMAP_FRAME = (255, 0, 0)
CONFIG_FRAME = (128, 128, 255)
GREY = (128, 128, 128)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)

STARMAP_COLOURS = {
    "O": (0, 0, 255), "B": (128, 128, 255), "A": (255, 255, 255), "F": (255, 128, 0), "G": (255, 255, 0),
    "K": (0, 255, 0), "M": (255, 0, 0), "White Drawf": (255, 100, 255), "Neutron Star": (155, 0, 155),
    "Black Hole": (96, 57, 19),
}

# Menus by their item counts, as the command window lists them.
BRIDGE_ITEMS, CAPTAIN_ITEMS, SCIENCE_ITEMS, NAVIGATOR_ITEMS, LANDING_ITEMS = 6, 5, 5, 4, 3


def menu_y(item):
    """The middle of a command window item's band (rows 261 + 30i .. 279 + 30i)."""
    return 270 + 30 * item


MENU_X = 600


def heading_toward(dx, dy):
    """The heading, in the game's steps of 5 degrees, that moves by (dx, dy) with
    x growing to the right and y upward: 0 is up, 90 left."""
    return int(round((math.degrees(math.atan2(-dx, dy)) % 360) / 5.0)) * 5 % 360


def tap_move(heading, speed):
    """How far one frame at `speed` moves the ship: the game truncates each axis."""
    return -game_data.trunc(speed * game_data.SIN[heading]), game_data.trunc(speed * game_data.COS[heading])


def interstellar_frames(distance, top_speed=12):
    """Frames to hold Up in interstellar flight to cover about `distance` units:
    the speed grows by 2 a frame to the top speed and falls by 2 a frame once
    released, so a hold of k frames covers 2k^2 units while it stays below it."""
    ramp = top_speed // 2
    if distance <= 2 * ramp * ramp:
        return max(1, int(math.sqrt(distance / 2.0)))
    return ramp + int((distance - 2 * ramp * ramp) / top_speed)


def interstellar_travel(frames, top_speed=12):
    ramp = top_speed // 2
    if frames <= ramp:
        return 2 * frames * frames
    return 2 * ramp * ramp + top_speed * (frames - ramp)


def system_frames(distance):
    """The same in a system: by 5 a frame to 40, and down by 5 a frame."""
    if distance <= 320:
        return max(1, int(math.sqrt(distance / 5.0)))
    return 8 + int((distance - 320) / 40)


class StageFailed(AssertionError):
    pass


class Pilot:
    """Flies the ship by the screen: where the stars and planets are drawn says
    where the ship is, and the arrows are tapped one frame at a time."""

    def __init__(self, game, systems, saved):
        self.game = game
        self.systems = systems
        self.heading = 0  # a new game starts facing up; every change is one tap of 5 degrees
        self.offset = saved.galaxy_offset
        # Interstellar flight tops out at the engine class times the speed step of 2.
        self.top_speed = max(2, 2 * saved.engine_class(game.folder))
        self.stars = harness.StarPictures(game.folder, game_data.star_image_path)
        self.notes = []  # what the pilot saw and did, for a failure's message
        self.last_taps = None  # (offset from the planet, heading, taps) of the last step
        self.started = time.time()

    def note(self, text):
        self.notes.append("%7.2f  %s" % (time.time() - self.started, text))

    def turn_to(self, heading):
        turn = (heading - self.heading) % 360
        if turn and turn <= 180:
            self.game.tap("Left", turn // 5)
        elif turn:
            self.game.tap("Right", (360 - turn) // 5)
        self.heading = heading

    # Interstellar flight.

    def nearby(self, radius):
        cx, cy = self.offset[0] // 50, self.offset[1] // 50
        return [s for (x, y), s in self.systems.items() if abs(x - cx) <= radius and abs(y - cy) <= radius]

    def galaxy_offset_from_stars(self, shot):
        """The ship's galaxy position, read from where the star pictures stand
        around it: every picture that matches a nearby system of its class votes
        for one position, and the pictures move together, so the true one wins."""
        by_class = collections.defaultdict(list)
        for system in self.nearby(8):
            by_class[system.star_class].append(system)
        votes = collections.Counter()
        for star_class, group in by_class.items():
            for left, top in self.stars.places(shot, star_class):
                for system in group:
                    votes[(250 + 50 * system.x - left, top - 201 + 50 * system.y)] += 1
        if not votes:
            return None
        best = max(votes, key=lambda p: (votes[p], -math.hypot(p[0] - self.offset[0], p[1] - self.offset[1])))
        if math.hypot(best[0] - self.offset[0], best[1] - self.offset[1]) > 200:
            return None
        return best

    def entered_system(self, shot):
        """The system whose lanes the solar system view now draws, if any."""
        for system in sorted(self.nearby(3), key=lambda s: (s.x * 50 - self.offset[0]) ** 2
                             + (s.y * 50 - self.offset[1]) ** 2):
            if system.planets and harness.in_system_view(shot, system):
                return system
        return None

    def correct_heading(self, moved, expected_heading):
        """A move seen on the screen that went the wrong way means a tap was
        lost or doubled: the heading is then the one the ship really flew."""
        if math.hypot(*moved) < 60:
            return
        flown = heading_toward(*moved)
        if min((flown - expected_heading) % 360, (expected_heading - flown) % 360) > 20:
            self.note("flew toward %d, not %d: heading corrected" % (flown, expected_heading))
            self.heading = flown

    def fly_into(self, target):
        aim = (target.x * 50 + 25, target.y * 50 + 25)
        last_seen = None
        held = False  # the last move was a hold long enough to show on the screen
        for _ in range(80):
            shot = self.game.look()
            entered = self.entered_system(shot)
            if entered:
                return entered
            seen = self.galaxy_offset_from_stars(shot)
            if seen and seen == last_seen and held:
                # The ship should have moved: the game is busy, most likely
                # building the pictures of the system it has just entered.
                self.note("the screen stands still at %s: waiting" % (seen,))
                held = False
                time.sleep(1.0)
                continue
            if seen:
                if last_seen:
                    self.correct_heading((seen[0] - last_seen[0], seen[1] - last_seen[1]), self.heading)
                self.offset = seen
            last_seen = seen
            held = False
            dx, dy = aim[0] - self.offset[0], aim[1] - self.offset[1]
            self.note("galaxy %s (%s), heading %d, %d,%d to go" % (self.offset, "seen" if seen else "reckoned",
                                                                  self.heading, dx, dy))
            self.turn_to(heading_toward(dx, dy))
            frames = interstellar_frames(math.hypot(dx, dy), self.top_speed)
            if frames <= 2:
                self.game.tap("Up", frames)
                step = tap_move(self.heading, 2)
                self.offset = (self.offset[0] + frames * step[0], self.offset[1] + frames * step[1])
            else:
                self.game.hold("Up", frames / 30.0)
                held = True
                time.sleep(0.3)  # the ship coasts to a stop
                # Reckoned, for when no star is in sight to say where the ship went.
                travel = interstellar_travel(frames, self.top_speed)
                self.offset = (int(self.offset[0] - travel * game_data.SIN[self.heading]),
                               int(self.offset[1] + travel * game_data.COS[self.heading]))
        raise StageFailed("never entered the system at %d, %d" % (target.x, target.y))

    # Flight inside a system.

    def ship_cell(self):
        """The ship's system cell from its pulsing dot in the solar system view;
        None for the cell if the ship went into orbit on the way."""
        for _ in range(5):
            shots = [self.game.look() for _ in range(3)]
            if harness.orbit_panel_shown(shots[-1]):
                return None, None, shots[-1]
            dot = harness.pulsing_dot(shots)
            if dot:
                return dot[0] - harness.PANEL_LEFT, 245 - (dot[1] - harness.PANEL_TOP), shots[-1]
            time.sleep(0.2)
        raise StageFailed("the ship's dot is not found in the solar system view")

    def choose_planet(self, system):
        """The nearest planet with minerals, as the solar system view places it."""
        sx, sy, shot = self.ship_cell()
        if sx is None:
            raise StageFailed("in orbit before choosing a planet")
        avoid = (sx + harness.PANEL_LEFT, 245 - sy + harness.PANEL_TOP)
        best = None
        for lane, planet in sorted(system.planets.items()):
            if planet.mineral_density <= 0:
                continue
            icon = harness.planet_icon(shot, lane, avoid=avoid)
            if not icon:
                continue
            px, py = icon[0] - harness.PANEL_LEFT, 245 - (icon[1] - harness.PANEL_TOP)
            distance = math.hypot(px - sx, py - sy)
            if best is None or distance < best[0]:
                best = (distance, lane, (px, py))
        if not best:
            raise StageFailed("no planet with minerals shown in the system %r" % system)
        return best[1], best[2]

    def planet_offset(self, shot, predicted):
        """The ship's position relative to the centre of the planet near
        `predicted` (units, x right, y up), from the planet's green square in
        the flight view; None unless the whole square is seen there."""
        best = None
        for x, y, whole in harness.planet_frames(shot):
            distance = math.hypot(x - predicted[0], y - predicted[1])
            if whole and distance < 250 and (best is None or distance < best[0]):
                best = (distance, x, y)
        if not best:
            return None
        return harness.SHIP_CENTRE - best[1], best[2] - harness.SHIP_CENTRE

    def approach(self, planet_cell):
        """Flies near the planet by the solar system view until its square shows
        whole in the flight view; returns the ship's offset from the planet."""
        for _ in range(40):
            sx, sy, shot = self.ship_cell()
            if sx is None:
                return None
            dx, dy = 50 * (planet_cell[0] - sx), 50 * (planet_cell[1] - sy)
            self.note("system cell %.1f,%.1f, heading %d, planet at %.1f,%.1f" % (sx, sy, self.heading,
                                                                                   planet_cell[0], planet_cell[1]))
            near = self.planet_offset(shot, (harness.SHIP_CENTRE + dx, harness.SHIP_CENTRE - dy))
            if near:
                return near
            self.turn_to(heading_toward(dx, dy))
            distance = math.hypot(dx, dy)
            if distance > 120:
                self.game.hold("Up", system_frames(distance - 100) / 30.0)
                time.sleep(0.5)
            else:
                self.game.tap("Up", max(1, int(distance / 5)))
        raise StageFailed("never came near the planet")

    def step_to(self, goal, offset):
        """Taps toward a place relative to the planet's centre, one frame at 5
        units a tap, on the heading whose truncated steps reach it best."""
        best = None
        for heading in range(0, 360, 5):
            step = tap_move(heading, 5)
            length = step[0] ** 2 + step[1] ** 2
            if not length:
                continue
            dx, dy = goal[0] - offset[0], goal[1] - offset[1]
            taps = max(0, min(40, int(round((dx * step[0] + dy * step[1]) / float(length)))))
            miss = math.hypot(dx - taps * step[0], dy - taps * step[1])
            turn = min((heading - self.heading) % 360, (self.heading - heading) % 360) // 5
            cost = miss * 3 + turn + taps
            if taps and (best is None or cost < best[0]):
                best = (cost, heading, taps)
        if best:
            self.turn_to(best[1])
            self.game.tap("Up", best[2])
            self.last_taps = (offset, best[1], best[2])

    def check_taps(self, offset):
        """Taps move exactly, so the planet's square says where the last ones
        took the ship; a heading that explains it better replaces a wrong one."""
        if not self.last_taps:
            return
        before, heading, taps = self.last_taps
        self.last_taps = None

        def miss(h):
            step = tap_move(h, 5)
            return math.hypot(before[0] + taps * step[0] - offset[0], before[1] + taps * step[1] - offset[1])

        if taps >= 3 and miss(heading) > 4:
            flown = min(range(0, 360, 5), key=miss)
            if miss(flown) <= 3:
                self.note("taps went toward %d, not %d: heading corrected" % (flown, heading))
                self.heading = flown

    def sweep(self, offset_of):
        """Enters orbit by sweeping across the planet. Orbit begins when the ship
        stands in the planet's system cell, a 50-unit square that holds the
        planet's centre somewhere inside it; a sweep along x at 15 below the
        centre or one at 17 above it crosses that square whatever its place."""
        lines = [((-34, -15), 270, 17), ((34, 17), 90, 17)]
        for start, heading, taps in lines:
            for _ in range(4):
                shot = self.game.look()
                if harness.orbit_panel_shown(shot):
                    return True
                offset = offset_of(shot)
                self.note("from the planet %s, heading %d, sweep from %s" % (offset, self.heading, start))
                if offset is None:
                    raise StageFailed("lost sight of the planet's square")
                self.check_taps(offset)
                if abs(offset[0] - start[0]) <= 3 and abs(offset[1] - start[1]) <= 3:
                    break
                self.step_to(start, offset)
            self.turn_to(heading)
            self.game.tap("Up", taps)
            self.last_taps = None
            if self.game.wait_for(harness.orbit_panel_shown, 1.0):
                return True
        return False

    def enter_orbit(self, offset):
        """From near the planet, with the ship `offset` from its centre, into orbit."""
        predicted = [harness.SHIP_CENTRE - offset[0], harness.SHIP_CENTRE + offset[1]]

        def offset_of(shot):
            found = self.planet_offset(shot, predicted)
            if found:
                predicted[0], predicted[1] = harness.SHIP_CENTRE - found[0], harness.SHIP_CENTRE + found[1]
            return found

        for _ in range(3):
            if self.sweep(offset_of):
                return True
        raise StageFailed("swept across the planet without entering orbit")


def menu_item_count(shot):
    """How many items the command window lists: each has a grey (or, when
    highlighted, white) indicator square whose left edge is at x 520."""
    count = 0
    for item in range(6):
        if shot.rgb(520, 272 + 30 * item) in (GREY, WHITE):
            count += 1
    return count


def item_engaged(shot, item):
    """The lit dot inside an item's indicator."""
    return shot.rgb(525, 272 + 30 * item) == WHITE


def map_deposits(before, after):
    """The deposit dots a scan put on the surface map: plus-shaped marks of five
    pixels in one colour, where the map was plain terrain before. Returns
    {(longitude, latitude): colour} and the set of changed pixels."""
    changed = set(after.changed(before, harness.MAP_LEFT, harness.MAP_TOP, harness.MAP_LEFT + harness.MAP_WIDTH - 1,
                                harness.MAP_TOP + harness.MAP_HEIGHT - 1))
    deposits = {}
    for x, y in changed:
        plus = [(x, y), (x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)]
        if all(p in changed for p in plus) and len({after.rgb(*p) for p in plus}) == 1:
            deposits[(x - harness.MAP_LEFT, y - harness.MAP_TOP)] = after.rgb(x, y)
    return deposits, changed


def choose_deposit(deposits, changed):
    """A deposit to drive onto: one that stands alone, with a clear cell five
    rows below it to land on and nothing else on the way up."""
    for (lon, lat) in sorted(deposits, key=lambda d: abs(d[0] - 180) + abs(d[1] - 90)):
        # Away from the map's edges, and from the cross-hair of the site a new
        # orbit starts with, so that the chosen site shows where it moved to.
        if not (3 <= lon <= 356 and 3 <= lat <= 170) or abs(lon - 180) < 3 or abs(lat + 5 - 90) < 3:
            continue
        x, y = lon + harness.MAP_LEFT, lat + harness.MAP_TOP
        own = {(x, y), (x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)}
        around = {(a, b) for a in range(x - 3, x + 4) for b in range(y - 3, y + 8)} - own
        if not around & changed:
            return lon, lat
    return None


def arrow_rows(shot, image, left):
    """How many of the cargo window's 22 mineral rows show this arrow picture at x `left`."""
    width, height, rows = image
    matching = 0
    for row in range(22):
        top = 70 + 20 * row
        same = total = 0
        for y in range(height):
            for x in range(width):
                colour = tuple(rows[y][x * 3:x * 3 + 3])
                if colour == BLACK:
                    continue
                total += 1
                same += shot.rgb(left + x, top + y) == colour
        if total and same >= 0.9 * total:
            matching += 1
    return matching


class PlayThrough(unittest.TestCase):
    def setUp(self):
        self.stage_name = "start-up"

    pilot = None

    def keep_notes(self):
        """The pilot's notes beside the screenshots, whether the game went well or not."""
        if OUTPUT and self.pilot:
            os.makedirs(OUTPUT, exist_ok=True)
            with open(os.path.join(OUTPUT, "playthrough-pilot.txt"), "w") as notes:
                notes.write("\n".join(self.pilot.notes) + "\n")

    @contextlib.contextmanager
    def stage(self, game, name):
        """Names the part of the game being played, for the failure message,
        and keeps a picture of the screen as it was when the part failed."""
        self.stage_name = name
        try:
            yield
        except Exception as error:
            try:
                game.screenshot("failed-" + name)
            except Exception:
                pass
            notes = "\n".join(self.pilot.notes[-40:]) if self.pilot else ""
            raise StageFailed("stage '%s' failed: %s\n--- the pilot's notes ---\n%s\n--- game output ---\n%s"
                              % (name, error, notes, game.output())) from error

    def order(self, game, item, items=None):
        """Clicks a command window item; checks the menu it leads to by its item count."""
        game.click(MENU_X, menu_y(item))
        if items is not None:
            shot = game.wait_for(lambda s: menu_item_count(s) == items, 2.0)
            self.assertIsNotNone(shot, "after item %d the command window does not list %d items" % (item, items))

    def test_a_typical_game_from_the_helm_to_the_starmap(self):
        with Game(BINARY, data_dir=DATA, output_dir=OUTPUT, name="playthrough") as game:
            saved = game_data.SavedGame(os.path.join(game.folder, "NewGame.sav"))
            systems = game_data.load_star_map(os.path.join(game.folder, "Starmap.txt"))
            self.assertEqual(saved.flight_mode, 0, "the play-through starts from interstellar flight")
            pilot = self.pilot = Pilot(game, systems, saved)
            self.addCleanup(self.keep_notes)

            with self.stage(game, "first screen"):
                shot = game.wait_for(lambda s: menu_item_count(s) == BRIDGE_ITEMS, 20)
                self.assertIsNotNone(shot, "the bridge menu never showed")
                shot = game.screenshot("start")
                for x, y in [(0, 100), (300, 0), (799, 100), (600, 599), (510, 400)]:
                    self.assertEqual(shot.rgb(x, y), SCREEN_FRAME, "screen frame at %d,%d" % (x, y))
                # A star wholly in the view, clear of the ship and of the cell readout,
                # is drawn where the star map and the saved game put it.
                clear = [s for s in pilot.nearby(4) if abs(s.y - saved.cell_y) <= 3
                         and max(abs(s.x - saved.cell_x), abs(s.y - saved.cell_y)) >= 2]
                if clear:
                    self.assertEqual(pilot.galaxy_offset_from_stars(shot), saved.galaxy_offset,
                                     "the stars around the start are not where the star map puts them")

            with self.stage(game, "helm"):
                self.order(game, 2, NAVIGATOR_ITEMS)
                self.order(game, 0)
                shot = game.wait_for(lambda s: item_engaged(s, 0), 2.0)
                self.assertIsNotNone(shot, "Maneuver is not lit")
                game.screenshot("helm-on")

            with self.stage(game, "into a system"):
                candidates = {xy: s for xy, s in systems.items()
                              if any(p.mineral_density > 0 for p in s.planets.values())}
                target = game_data.nearest_system(candidates, saved.cell_x, saved.cell_y)
                self.assertIsNotNone(target, "the star map holds no system with minerals")
                system = pilot.fly_into(target)
                shot = game.screenshot("in-system")
                for lane in system.planets:
                    self.assertGreater(harness.lane_drawn(shot, lane), 0.6, "lane %d not drawn" % lane)

            with self.stage(game, "onto a planet"):
                _, planet_cell = pilot.choose_planet(system)
                offset = pilot.approach(planet_cell)
                if offset is not None:
                    shot = game.screenshot("near-planet")
                    self.assertTrue(any(whole for _, _, whole in harness.planet_frames(shot)),
                                    "no planet framed in the flight view")
                    pilot.enter_orbit(offset)
                shot = game.wait_for(harness.orbit_panel_shown, 3.0)
                self.assertIsNotNone(shot, "the orbit view never showed")
                time.sleep(0.5)
                before_scan = game.screenshot("orbit")
                self.assertTrue(harness.orbit_panel_shown(before_scan))
                self.assertGreater(len(before_scan.distinct_colours(harness.MAP_LEFT, harness.MAP_TOP,
                                                                    harness.MAP_LEFT + 359, harness.MAP_TOP + 179)),
                                   20, "the surface map is not drawn")
                globe = before_scan.distinct_colours(harness.GLOBE_LEFT + 45, harness.GLOBE_TOP + 45,
                                                     harness.GLOBE_LEFT + 135, harness.GLOBE_TOP + 135)
                self.assertGreater(len(globe), 10, "the globe is not drawn")
                self.assertEqual(menu_item_count(before_scan), NAVIGATOR_ITEMS)
                self.assertFalse(item_engaged(before_scan, 0), "the helm stayed on in orbit")

            with self.stage(game, "sensor scan"):
                self.order(game, 3, BRIDGE_ITEMS)      # Bridge
                self.order(game, 1, SCIENCE_ITEMS)     # Science
                self.order(game, 0)                    # Sensors
                shot = game.wait_for(lambda s: map_deposits(before_scan, s)[0], 10.0, interval=0.3)
                self.assertIsNotNone(shot, "no deposits appeared on the map after the scan")
                time.sleep(0.3)
                shot = game.screenshot("scanned")
                deposits, changed = map_deposits(before_scan, shot)
                self.assertTrue(deposits)
                globe = shot.distinct_colours(harness.GLOBE_LEFT + 45, harness.GLOBE_TOP + 45,
                                              harness.GLOBE_LEFT + 135, harness.GLOBE_TOP + 135)
                self.assertGreater(len(globe), 10, "the globe is not drawn after the scan")

            with self.stage(game, "landing site"):
                chosen = choose_deposit(deposits, changed)
                drive = chosen is not None
                if not drive:
                    chosen = min(deposits, key=lambda d: (d[0] == 180 or d[1] == 90, d))
                lon, lat = chosen
                site = (lon, lat + 5) if drive else (lon, lat)
                self.order(game, 4, BRIDGE_ITEMS)      # Bridge
                self.order(game, 0, CAPTAIN_ITEMS)     # Captain
                self.order(game, 0, LANDING_ITEMS)     # Land
                self.order(game, 0)                    # Select Site
                self.assertIsNotNone(game.wait_for(lambda s: item_engaged(s, 0), 2.0), "Select Site is not lit")
                game.click(harness.MAP_LEFT + site[0], harness.MAP_TOP + site[1])
                column, row = harness.MAP_LEFT + site[0], harness.MAP_TOP + site[1]

                def cross_hair_moved(shot):
                    down = sum(shot.rgb(column, y) != before_scan.rgb(column, y)
                               for y in range(harness.MAP_TOP, harness.MAP_TOP + 180, 6))
                    across = sum(shot.rgb(x, row) != before_scan.rgb(x, row)
                                 for x in range(harness.MAP_LEFT, harness.MAP_LEFT + 360, 6))
                    return down > 20 and across > 40

                shot = game.wait_for(cross_hair_moved, 2.0)
                self.assertIsNotNone(shot, "the landing site's cross-hair did not move to the click")
                game.screenshot("site")

            with self.stage(game, "descent"):
                # While the site is chosen the highlight stays on Select Site:
                # the first click releases it, the second gives Descent.
                self.order(game, 1)
                self.order(game, 1)
                shot = game.wait_for(lambda s: menu_item_count(s) == CAPTAIN_ITEMS, 6.0)
                self.assertIsNotNone(shot, "the lander never touched down")
                time.sleep(0.3)
                shot = game.screenshot("surface")
                left, top, width, height = harness.CLOSE_VIEW
                view = shot.distinct_colours(left, top, left + width - 1, top + height - 1)
                self.assertGreater(len(view), 5, "the rover's close view is not drawn")
                corners = [(left + 3, top + 3), (left + width - 4, top + 3), (left + 3, top + height - 4),
                           (left + width - 4, top + height - 4)]
                self.assertTrue(all(shot.rgb(x, y) != BLACK for x, y in corners), "the close view is not filled")

            with self.stage(game, "rover"):
                self.order(game, 4, BRIDGE_ITEMS)      # Bridge
                self.order(game, 2, NAVIGATOR_ITEMS)   # Navigator
                self.order(game, 0)                    # Maneuver: the rover's helm
                self.assertIsNotNone(game.wait_for(lambda s: item_engaged(s, 0), 2.0), "Maneuver is not lit")
                marks = [(harness.MAP_LEFT + lon + dx, harness.MAP_TOP + lat) for dx in (-1, 1)]
                parked = game.look()
                if drive:
                    self.assertTrue(all(parked.rgb(*p) == deposits[chosen] for p in marks),
                                    "the deposit's dot is not on the map before the drive")

                def collected(shot):
                    return all(shot.rgb(*p) != deposits[chosen] for p in marks)

                gone = None
                for _ in range(4):
                    game.hold("Up", 1.0)
                    gone = game.wait_for(collected, 1.0)
                    if gone or not drive:
                        break
                shot = game.screenshot("driven")
                left, top, width, height = harness.CLOSE_VIEW
                moved = shot.changed(parked, left, top, left + width - 1, top + height - 1)
                self.assertGreater(len(moved), 1000, "the close view did not scroll under the rover")
                if drive:
                    self.assertIsNotNone(gone, "the deposit's dot is still on the map: the rover did not collect it")
                self.order(game, 0)                    # Maneuver off, so the pointer chooses again
                self.assertIsNotNone(game.wait_for(lambda s: not item_engaged(s, 0), 2.0), "the helm stayed on")

            with self.stage(game, "launch"):
                self.order(game, 3, BRIDGE_ITEMS)      # Bridge
                self.order(game, 0, CAPTAIN_ITEMS)     # Captain, the surface menu
                self.order(game, 0)                    # Launch

                def in_orbit(shot):
                    left, top, width, height = harness.CLOSE_VIEW
                    return harness.orbit_panel_shown(shot) and shot.rgb(left + 3, top + height - 4) == BLACK \
                        and len(shot.distinct_colours(harness.GLOBE_LEFT + 60, harness.GLOBE_TOP + 60,
                                                      harness.GLOBE_LEFT + 120, harness.GLOBE_TOP + 120)) > 10

                shot = game.wait_for(in_orbit, 6.0)
                self.assertIsNotNone(shot, "the lander never came back to orbit")
                game.screenshot("back-in-orbit")

            with self.stage(game, "cargo window"):
                self.order(game, 2)                    # Cargo
                frame = [(0, 300), (400, 0), (799, 300), (400, 599)]
                shot = game.wait_for(lambda s: all(s.rgb(x, y) == CARGO_FRAME for x, y in frame), 2.0)
                self.assertIsNotNone(shot, "the cargo window's green frame is not shown")
                shot = game.screenshot("cargo")
                for name, left in (("Up", 120), ("Down", 135)):
                    best = 0
                    for variant in ("norm", "highlight", "select"):
                        path = os.path.join(game.folder, "Buttons", "%s_%s.bmp" % (name, variant))
                        image = game_data.read_bmp(path) if os.path.exists(path) else None
                        if image:
                            best = max(best, arrow_rows(shot, image, left))
                    self.assertEqual(best, 22, "%s arrows of the ship's hold" % name)
                game.click(775, 20)                    # its X
                shot = game.wait_for(lambda s: s.rgb(0, 300) == SCREEN_FRAME, 2.0)
                self.assertIsNotNone(shot, "the cargo window did not close")

            with self.stage(game, "leave orbit"):
                self.order(game, 4, BRIDGE_ITEMS)      # Bridge
                self.order(game, 2, NAVIGATOR_ITEMS)   # Navigator
                self.order(game, 0)                    # Maneuver leaves orbit
                shot = game.wait_for(lambda s: not harness.orbit_panel_shown(s) and harness.planet_frames(s), 3.0)
                self.assertIsNotNone(shot, "the ship did not leave orbit into the system")
                self.order(game, 0)                    # the helm off again
                self.assertIsNotNone(game.wait_for(lambda s: not item_engaged(s, 0), 2.0), "the helm stayed on")

            with self.stage(game, "starmap"):
                self.order(game, 1)                    # Starmap
                shot = game.wait_for(lambda s: s.rgb(85, 300) == STARMAP_FRAME and s.rgb(400, 5) == STARMAP_FRAME,
                                     2.0)
                self.assertIsNotNone(shot, "the starmap's red frame is not shown")
                shot = game.screenshot("starmap")
                shown = [s for s in systems.values() if s.star_class in STARMAP_COLOURS]
                dots = sum(shot.rgb(196 + s.x, 515 - s.y) == STARMAP_COLOURS[s.star_class] for s in shown)
                self.assertGreater(dots, 0.9 * len(shown), "the starmap's dots are not where the systems are")
                lit = shot.count(196, 16, 695, 515, lambda r, g, b: r + g + b > 0)
                self.assertGreater(lit, len(shown) // 2)
                game.click(129, 30)                    # its X
                shot = game.wait_for(lambda s: s.rgb(85, 300) != STARMAP_FRAME, 2.0)
                self.assertIsNotNone(shot, "the starmap did not close")

            with self.stage(game, "ship configuration"):
                game.key("e")
                frame = [(0, 300), (400, 0), (799, 300), (400, 599)]
                shot = game.wait_for(lambda s: all(s.rgb(x, y) == CONFIG_FRAME for x, y in frame), 2.0)
                self.assertIsNotNone(shot, "the configuration window's frame is not shown")
                shot = game.screenshot("configuration")
                picture = game_data.read_bmp(os.path.join(game.folder, "Ships", saved.ship_class + "_large.bmp"))
                if picture:
                    width, height, rows = picture
                    points = [(x, y) for y in range(0, height, 16) for x in range(0, width, 16)]
                    same = sum(shot.rgb(10 + x, 50 + y) == tuple(rows[y][x * 3:x * 3 + 3]) for x, y in points)
                    self.assertGreater(same, 0.8 * len(points), "the large ship picture is not shown")
                game.key("e")
                shot = game.wait_for(lambda s: s.rgb(0, 300) == SCREEN_FRAME, 2.0)
                self.assertIsNotNone(shot, "the configuration window did not close")

            with self.stage(game, "escape"):
                game.key("Escape")
                self.assertEqual(game.wait_exit(15), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)

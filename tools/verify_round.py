#!/usr/bin/env python3
"""Checks the deals of a table log against what the server committed to.

The log is what one client received from a table, one JSON message per line (the table's own
"update" messages, as sent). For every round dealt in it, this checks, as docs/fairness.md
states:

  - the server seed revealed in the result hashes (SHA-256) to the commitment that an earlier
    update published before the deal;
  - the deck order follows from HMAC-SHA-256(server seed, round || client seeds) by the shuffle;
  - the player's hand and the floor as dealt, every card turned from the pile and every card
    drawn after a bonus card match that order;
  - a dead deal ("redeal") is checked the same way and lays four cards of a month on the floor.

Python's standard library only. Exit status 0 when every check passed, 1 when one failed, 2 for
a log or catalogue that cannot be read.

    tools/verify_round.py table.log [--cards client/data/cards.json] [--quiet]
"""

import argparse
import hashlib
import hmac
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_CARDS = os.path.join(HERE, "..", "client", "data", "cards.json")


def deal_digest(server_seed, round_no, seeds):
    message = round_no.to_bytes(8, "big")
    for seed in seeds:
        if seed is not None:
            message += bytes.fromhex(seed)
    return hmac.new(server_seed, message, hashlib.sha256).digest()


def words(digest):
    counter = 0
    while True:
        block = hashlib.sha256(digest + counter.to_bytes(4, "big")).digest()
        counter += 1
        for i in range(0, 32, 4):
            yield int.from_bytes(block[i:i + 4], "big")


def deck_order(digest, cards):
    order = list(range(cards))
    stream = words(digest)
    for i in range(cards - 1, 0, -1):
        n = i + 1
        limit = 2**32 - (2**32 % n)
        x = next(stream)
        while x >= limit:
            x = next(stream)
        j = x % n
        order[i], order[j] = order[j], order[i]
    return order


def lay_out(order, seats, dealer, catalogue):
    """The floor, the hands and the pile as the server deals them from an order."""
    hand_size, floor_size = (10, 8) if seats == 2 else (7, 6)
    floor = order[:floor_size]
    hands = [None] * seats
    at = floor_size
    for k in range(seats):
        hands[(dealer + k) % seats] = order[at:at + hand_size]
        at += hand_size
    pile = order[at:]
    # A bonus card on the floor goes to the dealer; the pile's top card takes its place.
    laid = []
    for card in floor:
        while catalogue[card]["bonus"] and pile:
            card = pile.pop(0)
        if not catalogue[card]["bonus"]:
            laid.append(card)
    return laid, hands, pile


def dead_month(floor, catalogue):
    count = {}
    for card in floor:
        month = catalogue[card]["month"]
        if month > 0:
            count[month] = count.get(month, 0) + 1
            if count[month] == 4:
                return month
    return 0


class Checker:
    def __init__(self, catalogue, quiet):
        self.catalogue = catalogue
        self.quiet = quiet
        self.failures = 0
        self.passes = 0

    def check(self, ok, what):
        if ok:
            self.passes += 1
            if not self.quiet:
                print("ok    " + what)
        else:
            self.failures += 1
            print("FAIL  " + what)
        return ok

    def reveal(self, reveal, shown, label):
        """Checks a revealed deal against the commitments shown so far; gives its order."""
        try:
            seed = bytes.fromhex(reveal["seed"])
            commit = reveal["commit"]
            round_no = int(reveal["round"])
            seeds = reveal["seeds"]
            order = [int(x) for x in reveal["order"]]
        except (KeyError, TypeError, ValueError):
            self.check(False, label + ": the reveal is incomplete")
            return None
        self.check(commit in shown, label + ": its commitment was published before the deal")
        self.check(hashlib.sha256(seed).hexdigest() == commit,
                   label + ": SHA-256 of the server seed is the commitment")
        derived = deck_order(deal_digest(seed, round_no, seeds), len(self.catalogue))
        self.check(derived == order, label + ": the deck order follows from the seeds")
        return derived


def read_log(path):
    messages = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line:
                messages.append(json.loads(line))
    return [m for m in messages if isinstance(m, dict) and m.get("t") == "update"]


def verify(updates, checker):
    shown = []  # commitments published before the current message
    rounds = 0
    current = None  # the round being followed: what was seen of it
    for update in updates:
        st = update.get("st", {})
        events = update.get("ev", [])
        for e in events:
            kind = e.get("e")
            if kind == "redeal" and "deal" in e:
                label = "dead deal of round %s" % e["deal"].get("round")
                order = checker.reveal(e["deal"], shown, label)
                if order is not None:
                    seats = len(st.get("seats", []))
                    dealer = e["deal"].get("dealer", 0)
                    floor, _, _ = lay_out(order, seats, dealer, checker.catalogue)
                    checker.check(dead_month(floor, checker.catalogue) == e.get("month"),
                                  label + ": it lays four cards of its month on the floor")
            elif kind == "deal":
                view = st.get("view", {})
                current = {
                    "round": st.get("round"),
                    "you": st.get("you", -1),
                    "seats": len(st.get("seats", [])),
                    "dealer": view.get("dealer", 0),
                    "hand": list(view.get("hand", [])),
                    "floor": list(view.get("floor", [])),
                    "shown": list(shown),
                    "turned": [],  # cards from the pile, in order: (card or None, drawn by you)
                }
            elif current is not None and kind == "flip":
                current["turned"].append(("flip", e.get("card")))
            elif current is not None and kind == "play":
                card = e.get("card")
                if isinstance(card, int) and 0 <= card < len(checker.catalogue) and \
                        checker.catalogue[card]["bonus"]:
                    mine = e.get("seat") == current["you"]
                    current["turned"].append(("draw", set(st.get("view", {}).get("hand", []))
                                              if mine else None))
        result = st.get("result") if st.get("phase") == "result" else None
        if current is not None and result and "deal" in result and \
                any(e.get("e") == "result" for e in events):
            finish(current, result["deal"], checker)
            rounds += 1
            current = None
        if "commit" in st and st["commit"] not in shown:
            shown.append(st["commit"])
    return rounds


def finish(seen, reveal, checker):
    label = "round %s" % seen["round"]
    order = checker.reveal(reveal, seen["shown"], label)
    if order is None:
        return
    checker.check(reveal.get("round") == seen["round"], label + ": the reveal is for this round")
    floor, hands, pile = lay_out(order, seen["seats"], seen["dealer"], checker.catalogue)
    if seen["you"] >= 0:
        checker.check(sorted(seen["hand"]) == sorted(hands[seen["you"]]),
                      label + ": the hand dealt is the order's")
    checker.check(sorted(seen["floor"]) == sorted(floor), label + ": the floor dealt is the order's")
    checker.check(reveal.get("dealer") == seen["dealer"], label + ": the reveal has the dealer seen")
    at = 0
    for kind, what in seen["turned"]:
        if kind == "draw" and at >= len(pile):
            continue  # a bonus card played with the pile empty draws nothing
        expected = pile[at] if at < len(pile) else None
        at += 1
        if kind == "flip":
            checker.check(what == expected,
                          "%s: pile card %d turned is %s, the order's is %s"
                          % (label, at, what, expected))
        elif what is not None:
            checker.check(expected in what,
                          "%s: pile card %d drawn after a bonus card is the order's %s"
                          % (label, at, expected))


def main():
    parser = argparse.ArgumentParser(description="Checks the deals of a table log.")
    parser.add_argument("log", help="the table's messages, one JSON object per line")
    parser.add_argument("--cards", default=DEFAULT_CARDS, help="the card catalogue")
    parser.add_argument("--quiet", action="store_true", help="print only the failed checks")
    args = parser.parse_args()
    try:
        with open(args.cards, encoding="utf-8") as f:
            cards = json.load(f)["cards"]
        catalogue = [{"month": int(c["month"]), "bonus": bool(c.get("bonus", False))}
                     for c in cards]
        updates = read_log(args.log)
    except (OSError, ValueError, KeyError, TypeError) as e:
        print("cannot read: %s" % e, file=sys.stderr)
        return 2
    checker = Checker(catalogue, args.quiet)
    rounds = verify(updates, checker)
    if rounds == 0:
        checker.check(False, "the log holds a whole round (a deal and its result)")
    print("%d rounds, %d checks passed, %d failed" % (rounds, checker.passes, checker.failures))
    return 0 if checker.failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main())

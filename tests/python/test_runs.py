"""Long runs from a script: progress callbacks, stopping by KeyboardInterrupt
(raised by a callback or sent by Ctrl+C), the time limit, and the GIL left to
other threads while the core works."""
import os
import signal
import sys
import threading
import time

import pytest

import korplus


def test_a_solve_reports_every_row_and_its_iterations(large):
    seen = []
    model = korplus.solve(large, progress=seen.append)
    rows = [(p.stage, p.step) for p in seen if p.iteration == 0]
    assert rows == [("pass", k + 1) for k in range(len(model.passes))] + \
        [("post-optimality", k + 1) for k in range(len(model.postopt))]
    assert all(p.share is None for p in seen)
    # Iterations come between the rows, growing within each.
    iterations = [p.iteration for p in seen if p.stage == "pass" and p.step == 1]
    assert iterations == sorted(iterations) and iterations[-1] > 0


def test_an_explanation_reports_each_analysis_and_its_share(flat):
    seen = []
    korplus.explain(flat, samples=2000, only=["weights", "acceptability"], progress=seen.append)
    # Without a model the problem is solved first; the consistency always runs.
    stages = list(dict.fromkeys(p.stage for p in seen))
    assert stages == ["pass", "consistency", "weights", "acceptability"]
    assert all((p.share is None) == (p.stage == "pass") for p in seen)
    shares = [p.share for p in seen if p.stage == "acceptability"]
    assert shares == sorted(shares) and shares[0] == 0 and shares[-1] == 1


class Interrupted(Exception):
    pass


@pytest.mark.parametrize("raised", [KeyboardInterrupt, Interrupted])
def test_what_a_progress_callback_raises_stops_the_solve_and_is_raised(large, raised):
    seen = []

    def stop_at_first_iterations(progress):
        seen.append(progress)
        if progress.iteration > 0:
            raise raised

    with pytest.raises(raised) as stopped:
        korplus.solve(large, progress=stop_at_first_iterations)
    # The core stopped in the row where the callback raised or, when that row's
    # LP had been solved beside the others already, in the next one shown;
    # nothing more was reported.
    last = seen[-1]
    assert last.iteration > 0 and last.stage == "pass"
    [note] = stopped.value.__notes__
    assert note.startswith("korplus: the solve stopped in pass ")
    assert int(note.rsplit(" ", 1)[1]) in (last.step, last.step + 1)
    assert korplus.solve(large).to_dict() == korplus.solve(large).to_dict()


def test_a_keyboard_interrupt_stops_the_analyses(flat):
    def stop_sampling(progress):
        if progress.stage == "acceptability" and progress.step > 0:
            raise KeyboardInterrupt

    with pytest.raises(KeyboardInterrupt) as stopped:
        korplus.explain(flat, samples=200000, only=["acceptability"], progress=stop_sampling)
    assert stopped.value.__notes__ == ["korplus: the analyses stopped in acceptability"]


def test_ctrl_c_during_a_solve_stops_it(large):
    # The signal comes from another thread while the LP engine iterates, as a
    # terminal's Ctrl+C comes while the core works and no callback runs.
    started = threading.Event()
    sender = threading.Thread(target=lambda: started.wait() and os.kill(os.getpid(), signal.SIGINT))
    sender.start()
    try:
        with pytest.raises(KeyboardInterrupt) as stopped:
            korplus.solve(large, progress=lambda p: p.iteration > 0 and started.set())
        assert stopped.value.__notes__[0].startswith("korplus: the solve stopped in ")
    finally:
        started.set()
        sender.join()


class Seen(Exception):
    pass


def test_other_threads_run_while_the_core_works(large):
    # With a switch interval longer than the test, no thread is made to give
    # the GIL away: the spinner gets it only when the solving thread lets it
    # go, and gives it back at every sleep. It counts only while the solve is
    # inside the core, between two of its callbacks; had the solve held the
    # GIL there, the count would stay 0.
    in_core = [False]
    spins_in_core = [0]
    running = threading.Event()
    running.set()

    def spin():
        while running.is_set():
            if in_core[0]:
                spins_in_core[0] += 1
            time.sleep(0.0001)

    callbacks = [0]

    def watch(progress):
        in_core[0] = False
        callbacks[0] += 1
        if spins_in_core[0] > 0 or callbacks[0] == 500:
            raise Seen
        in_core[0] = True

    interval = sys.getswitchinterval()
    sys.setswitchinterval(1000.0)
    spinner = threading.Thread(target=spin)
    spinner.start()
    try:
        with pytest.raises(Seen):
            korplus.solve(large, progress=watch, jobs=1)
    finally:
        in_core[0] = False
        sys.setswitchinterval(interval)
        running.clear()
        spinner.join()
    assert spins_in_core[0] > 0


def test_a_solve_stopped_by_its_time_limit_says_so(large):
    with pytest.raises(korplus.SolveError) as stopped:
        korplus.solve(large, time_limit=0.001)
    assert str(stopped.value) == "the time limit of 0.001 s was reached: the solve stopped"


def test_solves_and_explanations_run_side_by_side_as_they_run_alone(large, flat):
    alone = korplus.solve(large).to_dict()
    flat_model = korplus.solve(flat)
    explained_alone = korplus.explain(flat, flat_model, samples=2000).to_dict()
    solved, explained = [None] * 3, [None] * 2

    def solve(k):
        solved[k] = korplus.solve(large).to_dict()

    def explain(k):
        explained[k] = korplus.explain(flat, flat_model, samples=2000).to_dict()

    threads = [threading.Thread(target=solve, args=(k,)) for k in range(3)]
    threads += [threading.Thread(target=explain, args=(k,)) for k in range(2)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert solved == [alone] * 3 and explained == [explained_alone] * 2

"""The parts of the peer comparison, one job each; ../compare-peers.py runs them.

Standard library only, so that the comparison runs wherever python3 does.
"""

# Read by ctest after the test programs' lists: the costs of the longest
# test cases, in seconds of one core under the sanitizers. ctest starts the
# costliest tests first; a fresh tree has no record of earlier runs, and a
# long case started last would keep a small machine waiting alone.
set(long_test_cases
    "DebugPictureInEveryWaveTest.APlayerSeesNoDebugPictureInAnyWave 200"
    "GameControllerTest.FourPeersAgreeThroughTheFirstStarSystem 190"
    "HostCallSweepTest.NoCallTouchesFreedMemoryOnceTheFirstWaveIsUnderWay 150"
    "HostCallSweepTest.NoObjectACallNamesLeavesAPointerToFreedMemory 150"
    "Links/DelayedLinkTest.FewDatagramsGoTwiceAndThePingIsTheLinks/RoundTrip100Loss0 145"
    "Links/DelayedLinkTest.FewDatagramsGoTwiceAndThePingIsTheLinks/RoundTrip200Loss10 130"
    "Links/DelayedLinkTest.FewDatagramsGoTwiceAndThePingIsTheLinks/RoundTrip300Loss30 100"
    "HostCallSweepTest.NoCallWithExtremeArgumentsHangsOrBreaksAClient 100"
    "HostCopySweepTest.NoValueInAnObjectsCopyBreaksAClient 100"
    "HostCallSweepTest.NoCallTouchesFreedMemoryInAGameJustBegun 70"
    "LossyLinkTest.PlayersStayAndAgreeThroughAWaveALeaveAndAJoin 60"
    "BossWavesTest.TheAppleCoreHoldsItsRingsUntilItIsShotDown 40"
    "PicturesGlTest.EveryPackedPictureDrawsAsOnATextureOfItsOwn 35"
    "BossWavesTest.TheEggCityKeepsItsRhythmUntilItIsShotDown 30"
    "BossCrabTest.EachCrabHoversOnItsLoopNearTheTopOfTheField 30"
    "LateJoinTallyTest.EveryPeerAgreesOnTheCleanSweepAfterAJoinInTheWave 30"
    "NetRandomDraws.DrawsOnlyInsideABodyThatEveryPeerRuns 30"
    "WaveBossMultiplicityTest.TheChickMultipliesDownToTheLastChick 30"
    "CutsceneGlTest.ThePrologueWatchedToItsEndGivesWayToTheFirstWave 25"
    "MidWaveJoinTest.EveryPeerAgreesWithTheHostThroughAMidWaveJoin 25"
    "HeadlessGameTest.HashingEveryFrameLeavesTheGameAsItWas 25"
    "GameControllerTest.AGameWithoutTheApplicationJumpsIntoTheThirdStarSystem 25"
    "WaveBossInfiniChickTest.TheTwinsAndTheirFenceHoldTheWaveUntilBothFall 25"
    "NetworkGamesTest.TwoProgramsOnTheLocalNetworkFindEachOtherAndPlayFourWaves 25"
    "BossCrabLasersTest.TheKingThrowsItsVolleysSweepsItsLasersSideBySideAndDiesWithThem 25")
foreach(entry IN LISTS long_test_cases)
  string(REPLACE " " ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 cost)
  set_tests_properties(${name} PROPERTIES COST ${cost})
endforeach()

# Every call with an object argument naming every object a client holds:
# over a thousand forked games, too long for continuous integration, which
# runs a sample of them. `ctest -L sweep` runs the whole.
set_tests_properties(HostCallSweepTest.NoObjectAnyCallNamesLeavesAPointerToFreedMemory
                     PROPERTIES LABELS sweep COST 900 TIMEOUT 3600)
# Each value of one object of each class at the extremes of its coding:
# over a thousand forked games; continuous integration runs every tenth.
set_tests_properties(HostCopySweepTest.NoValueInAnyObjectsCopyBreaksAClient
                     PROPERTIES LABELS sweep COST 900 TIMEOUT 3600)

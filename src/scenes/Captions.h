#pragma once
// Every fixed caption of the two scenes, in English and German. Texts that code writes at
// run time (balances, prices, dialog rows) are not here.

namespace vantorum::captions {

// Filled by position, English first: swapped texts still compile, and a missing second one leaves
// `de` null.
struct Caption {
    const char* en;
    const char* de;
};

// ---- heads-up display ----
inline constexpr Caption kZoomOut{"\u25C0 Back", "\u25C0 Zur\u00FCck"};
inline constexpr Caption kZoomShip{"Ship", "Schiff"};
inline constexpr Caption kEditMines{"Mines", "Minen"};
inline constexpr Caption kEditStation{"Shuttles", "Shuttles"};
// kCargoHelpText quotes this caption word for word in both languages, so the two must change
// together.
inline constexpr Caption kOrderTransport{"Collect cargo", "Fracht abholen"};
inline constexpr Caption kEditMothership{"Mothership", "Mutterschiff"};
inline constexpr Caption kOrderTransportMS{"Ships home", "Schiffe heim"};
inline constexpr Caption kMoveMothership{"Fly here", "Hierher fliegen"};
inline constexpr Caption kBuildStation{"Build Station", "Raumstation bauen"};
inline constexpr Caption kBoost{"Boost", "Turbo"};
inline constexpr Caption kList{"Stations", "Stationen"};
inline constexpr Caption kResearch{"Research", "Forschung"};
inline constexpr Caption kOptions{"Options", "Optionen"};

// ---- shared ----
inline constexpr Caption kClose{"Close", "Schlie\u00DFen"};
// Both fields are filled even where the languages agree, so a reader of either finds a text.
inline constexpr Caption kOk{"OK", "OK"};

// ---- planet mines ----
inline constexpr Caption kMinesTitle{"Planet mines", "Planetenminen"};
// The three mine names go to threeRows in this order and head the rows from the top down.
inline constexpr Caption kMine1{"Mine 1", "Mine 1"};
inline constexpr Caption kMine2{"Mine 2", "Mine 2"};
inline constexpr Caption kMine3{"Mine 3", "Mine 3"};
// Stands on the lock plate of rows 2 and 3; the first row is built without one. The break suits a
// plate 110 high whose words start 83.6 from its left end, after the padlock.
inline constexpr Caption kMineLocked{"Not built\nyet", "Noch nicht\ngebaut"};
// Written without a break, as its label may take two lines where the cell is narrow.
inline constexpr Caption kHintResearchMines{"Research raises the highest mine level.",
                                            "Forschung erh\u00F6ht das h\u00F6chste Minen-Level."};

// ---- station shuttles ----
inline constexpr Caption kShuttlesTitle{"Station shuttles", "Stations-Shuttles"};
inline constexpr Caption kShuttle1{"Shuttle 1", "Shuttle 1"};
inline constexpr Caption kShuttle2{"Shuttle 2", "Shuttle 2"};
inline constexpr Caption kShuttle3{"Shuttle 3", "Shuttle 3"};
// Used by both the shuttle and the mothership dialog, so the wording has to fit either kind of
// ship.
inline constexpr Caption kShipLocked{"Not bought\nyet", "Noch nicht\ngekauft"};
inline constexpr Caption kHintResearchShips{
    "Research raises the highest ship level.",
    "Forschung erh\u00F6ht das h\u00F6chste Schiffs-Level."};

// ---- mothership ----
inline constexpr Caption kMothershipTitle{"Mothership", "Mutterschiff"};
inline constexpr Caption kCollector1{"Collector ship 1", "Sammelschiff 1"};
inline constexpr Caption kCollector2{"Collector ship 2", "Sammelschiff 2"};
inline constexpr Caption kCollector3{"Collector ship 3", "Sammelschiff 3"};
// Names the mothership dialog's fourth row, which has no lock plate.
inline constexpr Caption kGuns{"Guns", "Gesch\u00FCtze"};

// ---- research ----
inline constexpr Caption kResearchTitle{"Research", "Forschung"};
// The research names share their row with the data sideways, where they get 42% of its width.
inline constexpr Caption kResearchMines{"Mining technology", "Bergbau-Technik"};
inline constexpr Caption kResearchShips{"Ship technology", "Schiffs-Technik"};
inline constexpr Caption kResearchEngines{"Engine technology", "Antriebs-Technik"};

// ---- station list ----
inline constexpr Caption kListTitle{"Your stations", "Deine Stationen"};
// The colour words describe the kMoney and kCargoBlue figures on the list's buttons; a change of
// those colours needs new words here.
inline constexpr Caption kListLegend{"Gold: station cargo   Blue: planet cargo",
                                     "Gold: Stationsfracht   Blau: Planetenfracht"};
// Its label allows four lines, so the two written ones have room to wrap in a narrow panel.
inline constexpr Caption kListEmpty{
    "No stations yet.\nBuild one where your mothership is parked.",
    "Noch keine Stationen.\nBaue eine dort, wo dein Mutterschiff parkt."};
inline constexpr Caption kListNoStation{"No station here yet", "Hier noch keine Station"};
// Indexed by star system number minus one, so system 3 reads entry 2, "Star system C", and its
// buttons start at "C-1". The array must hold at least layout::kSystems entries, in the order of
// the letters used there.
inline constexpr Caption kSystemNames[6] = {
    {"Star system A", "Sonnensystem A"}, {"Star system B", "Sonnensystem B"},
    {"Star system C", "Sonnensystem C"}, {"Star system D", "Sonnensystem D"},
    {"Star system E", "Sonnensystem E"}, {"Star system F", "Sonnensystem F"},
};

// ---- beside the planets of a star system ----
inline constexpr Caption kStationBadge{"Station", "Station"};

// ---- boost ----
inline constexpr Caption kBoostTitle{"Boost", "Turbo"};
// The factor and the 15 minutes are plain words in both texts; nothing ties them to the values the
// game runs with.
inline constexpr Caption kBoostText{
    "Watch a video and everything runs\nat double speed for 15 minutes.",
    "Sieh dir ein Video an und alles l\u00E4uft\n15 Minuten lang doppelt so schnell."};
inline constexpr Caption kBoostCommit{"Watch video", "Video ansehen"};

// ---- idle revenue ----
inline constexpr Caption kIdleTitle{"Welcome back!", "Willkommen zur\u00FCck!"};
// Ends in a colon because the amount is not part of the caption.
inline constexpr Caption kIdleText{"Your stations earned\nwhile you were away:",
                                   "Deine Stationen haben in deiner\nAbwesenheit verdient:"};
inline constexpr Caption kCollect{"Collect", "Einsammeln"};
inline constexpr Caption kCollectX2{"Collect x2\n(video)", "x2 einsammeln\n(Video)"};

// ---- event ----
inline constexpr Caption kEventTitle{"EVENT", "EREIGNIS"};

// ---- pirates ----
inline constexpr Caption kPiratesTitle{"Pirate attack!", "Piratenangriff!"};
// The share to pay is spelled out in both languages, so a different share means editing both.
inline constexpr Caption kPiratesText{
    "Pirates threaten your mothership.\nPay them a fifth of your \u2605 or fight!",
    "Piraten bedrohen dein Mutterschiff.\nZahle ein F\u00FCnftel deiner \u2605 oder k\u00E4mpfe!"};
inline constexpr Caption kPay{"Pay", "Zahlen"};
inline constexpr Caption kFight{"Fight", "K\u00E4mpfen"};
inline constexpr Caption kFightPirates{"Pirates", "Piraten"};
// Same words as kMothershipTitle but an entry of its own, so either can change alone.
inline constexpr Caption kFightMothership{"Mothership", "Mutterschiff"};

// ---- how cargo travels, shown once after the first station ----
inline constexpr Caption kCargoHelpTitle{"How cargo travels", "So reist die Fracht"};
// Adjacent literals join into one string, and the comma after the fifth line is what starts the
// German text. Without it both languages would run together in `en`.
inline constexpr Caption kCargoHelpText{
    "Mines fill the planet's cargo: blue \u2605.\n"
    "Shuttles lift it to the station: gold \u2605.\n"
    "Collector ships fly the gold \u2605 to your\n"
    "mothership. Only there do they count.\n"
    "\"Collect cargo\" sends them to a station.",
    "Minen f\u00FCllen die Planetenfracht: blaue \u2605.\n"
    "Shuttles heben sie zur Station: goldene \u2605.\n"
    "Sammelschiffe bringen die goldenen \u2605\n"
    "zum Mutterschiff. Erst dort z\u00E4hlen sie.\n"
    "\u201EFracht abholen\u201C schickt sie zu einer Station."};
inline constexpr Caption kCargoHelpOk{"Got it", "Verstanden"};

// ---- options ----
inline constexpr Caption kOptionsTitle{"Options", "Optionen"};
inline constexpr Caption kMusic{"Music", "Musik"};
inline constexpr Caption kBatterySaver{"Battery saver", "Energiesparmodus"};
inline constexpr Caption kMoreGames{"More games: Brasswick", "Mehr Spiele: Brasswick"};
inline constexpr Caption kExit{"Exit game", "Spiel beenden"};
inline constexpr Caption kExportSave{"Export save", "Spielstand exportieren"};
inline constexpr Caption kImportSave{"Import save", "Spielstand importieren"};
inline constexpr Caption kUndoImport{"Undo import", "Import r\u00FCckg\u00E4ngig"};

// ---- hint ----
inline constexpr Caption kHintDefault{
    "Tap a star system, then a planet.\nBuild a station where your\nmothership is parked.",
    "Tippe auf ein Sonnensystem, dann auf\neinen Planeten. Baue eine Raumstation\n"
    "dort, wo dein Mutterschiff parkt."};

// ---- saved game that could not be read ----
inline constexpr Caption kSaveNoticeTitle{"Saved game", "Spielstand"};

// ---- rating prompt ----
inline constexpr Caption kRateQuestion{"Do you enjoy Vantorum?", "Gef\u00E4llt dir Vantorum?"};
inline constexpr Caption kRateYes{"Yes!", "Ja!"};
inline constexpr Caption kRateNo{"Not really", "Nicht so sehr"};
inline constexpr Caption kRateDontAsk{"Don't ask again", "Nicht mehr fragen"};
// Worded as the reply to kRateYes; kRateMailText answers kRateNo.
inline constexpr Caption kRateRateText{"Great! Would you rate\nor share the game?",
                                       "Super! Magst du das Spiel\nbewerten oder teilen?"};
inline constexpr Caption kRateRate{"Rate", "Bewerten"};
inline constexpr Caption kRateShare{"Share", "Teilen"};
inline constexpr Caption kRateMailText{"Sorry to hear that.\nTell us what we can do better!",
                                       "Schade! Sag uns, was wir\nbesser machen k\u00F6nnen!"};
inline constexpr Caption kRateMail{"Write to us", "Schreib uns"};

// ---- intro ----
inline constexpr Caption kIntroTitle{"VANTORUM", "VANTORUM"};
// Not a literal pair: the German says only "space mining".
inline constexpr Caption kIntroSubtitle{"Idle space mining", "Weltraum-Bergbau"};
inline constexpr Caption kPlay{"Play", "Spielen"};
inline constexpr Caption kIntroStore{"More games: Tenebrel", "Mehr Spiele: Tenebrel"};
inline constexpr Caption kQuit{"Quit", "Beenden"};

}  // namespace vantorum::captions

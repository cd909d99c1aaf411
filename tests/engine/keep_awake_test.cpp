// The one owner of the keep-awake state, with the real worker under virtual clocks: the state and
// the worker follow the intents, a manual choice takes the schedule out of force, a worker that
// cannot be made is reported once, and a worker's end shows the program inactive.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/avisos.h"
#include "engine/keep_awake.h"
#include "worker_test_support.h"

namespace engine::testing {
namespace {

constexpr double At(int hour, int minute, double second = 0.0) {
  return ((hour * 60 + minute) * 60 + second) / 86400.0;
}
constexpr int kMiercoles = 2;

class KeepAwakeTest : public ::testing::Test {
 public:  // the tables of steps below act through the members
  void TearDown() override {
    if (estado) estado->Detener();
    estado.reset();  // its worker ends before the clocks go
  }

  void Make(double ahora = At(10, 23, 45.5)) {
    estado.emplace(
        [this](std::atomic<bool>& running) -> std::unique_ptr<Worker> {
          ++made;
          runFlag = &running;
          if (failCreation) {
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
          }
          clocks.push_back(std::make_unique<VirtualClock>());
          platforms.push_back(std::make_shared<RecordingPlatform>(*clocks.back(), logFlag));
          return std::make_unique<Worker>(running, platforms.back(), *clocks.back());
        },
        [this] {
          ++reports;
          if (whileReporting) whileReporting();
        },
        ahora);
    view = estado->Observe([this] { ++told; });
    estado->CrearHilo();
  }
  // Lets the newest worker run what is due now, then `d` more of virtual time.
  void Run(Ms d = Ms{0}) {
    clocks.back()->Settle();
    clocks.back()->Advance(d);
  }
  std::size_t Keys() const {
    std::size_t n = 0;
    for (const Event& e : platforms.back()->Log()) n += e.kind == Event::Kind::Key;
    return n;
  }

  std::vector<std::unique_ptr<VirtualClock>> clocks;  // outlive the workers
  std::vector<std::shared_ptr<RecordingPlatform>> platforms;
  std::atomic<bool> logFlag{true};
  std::atomic<bool>* runFlag = nullptr;
  std::optional<KeepAwake> estado;
  Subscription view;
  bool failCreation = false;
  int made = 0;
  int reports = 0;
  int told = 0;
  std::function<void()> whileReporting;
};

TEST_F(KeepAwakeTest, StartsInactiveWithAFrozenWorkerAndTheStartUpMinuteAsBothBounds) {
  Make();
  EXPECT_FALSE(estado->Activo());
  EXPECT_EQ(estado->HorarioVigente(), (Horario{.desde = At(10, 23), .hasta = At(10, 23)}));
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(*runFlag);
  Run(Ms{70'000});
  EXPECT_EQ(Keys(), 0u);
  EXPECT_FALSE(estado->LucesPermitidas());
}

TEST_F(KeepAwakeTest, TheWorkerAndTheViewsFollowEachIntent) {
  Make();
  estado->Activar();
  Run();
  EXPECT_TRUE(estado->Activo());
  EXPECT_TRUE(estado->LucesPermitidas());
  EXPECT_EQ(Keys(), 2u);
  EXPECT_EQ(told, 1);

  estado->Desactivar();
  Run(Ms{140'000});
  EXPECT_FALSE(estado->Activo());
  EXPECT_FALSE(estado->LucesPermitidas());
  EXPECT_EQ(Keys(), 2u) << "frozen";
  EXPECT_EQ(told, 2);

  // The schedule: bounds in whole minutes; the check switches by it once a second.
  estado->Habilitar(At(9, 0, 30), At(18, 0, 59));
  EXPECT_EQ(estado->HorarioVigente(),
            (Horario{.desde = At(9, 0), .hasta = At(18, 0), .habilitado = true}));
  estado->ComprobarHorario({kMiercoles, At(12, 0)});
  EXPECT_TRUE(estado->Activo());
  estado->ComprobarHorario({kMiercoles, At(18, 0)});
  EXPECT_FALSE(estado->Activo());
  EXPECT_EQ(made, 1) << "one worker, frozen and unfrozen";

  // A manual choice takes the schedule out of force and keeps its bounds.
  estado->ActivarAMano();
  EXPECT_TRUE(estado->Activo());
  EXPECT_EQ(estado->HorarioVigente(),
            (Horario{.desde = At(9, 0), .hasta = At(18, 0), .habilitado = false}));
  estado->ComprobarHorario({kMiercoles, At(20, 0)});
  EXPECT_TRUE(estado->Activo()) << "the user's choice holds";
  estado->Habilitar(At(9, 0), At(18, 0));
  estado->DesactivarAMano();
  EXPECT_FALSE(estado->HorarioVigente().habilitado);
  estado->ComprobarHorario({kMiercoles, At(12, 0)});
  EXPECT_FALSE(estado->Activo());

  // Out of force, the bounds go to 0 and the times chosen stay, in whole minutes.
  estado->Deshabilitar(At(7, 15, 20), At(8, 0));
  EXPECT_EQ(estado->HorarioVigente(), Horario{});
  EXPECT_EQ(estado->Elegido(), (Horario{.desde = At(7, 15), .hasta = At(8, 0)}));
}

TEST_F(KeepAwakeTest, TheDaysChosenGoWithTheTimes) {
  Make();
  constexpr int kViernes = 4, kSabado = 5;
  const Dias viernes = DiaBit(kViernes);

  // Friday night only: on from Friday 22:00 to Saturday 06:00, and not on Saturday night.
  estado->Habilitar(At(22, 0), At(6, 0), viernes);
  EXPECT_EQ(estado->HorarioVigente(),
            (Horario{.desde = At(22, 0), .hasta = At(6, 0), .habilitado = true, .dias = viernes}));
  EXPECT_EQ(estado->Elegido(), estado->HorarioVigente());
  estado->ComprobarHorario({kSabado, At(3, 0)});
  EXPECT_TRUE(estado->Activo());
  estado->ComprobarHorario({kSabado, At(6, 0)});
  EXPECT_FALSE(estado->Activo());
  estado->ComprobarHorario({kSabado, At(23, 0)});
  EXPECT_FALSE(estado->Activo());

  // Out of force, the days chosen stay with the times.
  estado->Deshabilitar(At(22, 0), At(6, 0), viernes | DiaBit(kSabado));
  EXPECT_EQ(estado->HorarioVigente(), Horario{});
  EXPECT_EQ(estado->Elegido(), (Horario{.desde = At(22, 0),
                                        .hasta = At(6, 0),
                                        .dias = static_cast<Dias>(viernes | DiaBit(kSabado))}));

  // No day chosen, in force: the program is held inactive, and a manual choice still holds.
  estado->Activar();
  estado->Habilitar(At(0, 0), At(23, 59), 0);
  estado->ComprobarHorario({kMiercoles, At(12, 0)});
  EXPECT_FALSE(estado->Activo());
  estado->ActivarAMano();
  estado->ComprobarHorario({kMiercoles, At(12, 0)});
  EXPECT_TRUE(estado->Activo());
  EXPECT_EQ(estado->Elegido().dias, 0);

  // A restored schedule keeps its days; bits beyond Sunday mean nothing.
  estado->Restaurar({.desde = At(9, 0), .hasta = At(18, 0), .habilitado = true, .dias = 0xFF});
  EXPECT_EQ(estado->Elegido().dias, kTodosLosDias);
  estado->Restaurar({.desde = At(9, 0), .hasta = At(18, 0), .habilitado = true, .dias = viernes});
  estado->ComprobarHorario({kMiercoles, At(12, 0)});
  EXPECT_FALSE(estado->Activo());
  estado->ComprobarHorario({kViernes, At(12, 0)});
  EXPECT_TRUE(estado->Activo());
}

TEST_F(KeepAwakeTest, TheScheduleObserverHearsTheUsersFourChangesAndNothingElse) {
  Make();
  std::vector<Horario> heard;
  const Subscription listening =
      estado->ObserveSchedule([this, &heard] { heard.push_back(estado->Elegido()); });

  // A schedule left by an earlier run, in whole minutes; the check acts on it, unheard.
  estado->Restaurar({.desde = At(9, 0, 30), .hasta = At(18, 0, 59.9), .habilitado = true});
  EXPECT_EQ(estado->HorarioVigente(),
            (Horario{.desde = At(9, 0), .hasta = At(18, 0), .habilitado = true}));
  estado->ComprobarHorario({kMiercoles, At(12, 0)});
  EXPECT_TRUE(estado->Activo());
  estado->ComprobarHorario({kMiercoles, At(19, 0)});
  EXPECT_FALSE(estado->Activo());
  estado->Activar();
  estado->Desactivar();
  EXPECT_TRUE(heard.empty()) << "neither the check nor the plain switches are the user's changes";

  estado->ActivarAMano();
  estado->DesactivarAMano();
  estado->Habilitar(At(22, 0), At(6, 0));
  estado->Deshabilitar(At(21, 0), At(5, 0));
  // What is remembered: the times chosen, and whether the schedule is in force.
  const std::vector<Horario> expected = {
      {.desde = At(9, 0), .hasta = At(18, 0), .habilitado = false},
      {.desde = At(9, 0), .hasta = At(18, 0), .habilitado = false},
      {.desde = At(22, 0), .hasta = At(6, 0), .habilitado = true},
      {.desde = At(21, 0), .hasta = At(5, 0), .habilitado = false},
  };
  EXPECT_EQ(heard, expected) << "each heard after the change, in order";
}

TEST_F(KeepAwakeTest, AWorkerThatCannotBeMadeIsReportedOnceAndTriedAgainByActivar) {
  failCreation = true;
  // While the report is up its message loop goes on: ticks and clicks do nothing meanwhile.
  whileReporting = [this] {
    estado->ActivarAMano();
    estado->DesactivarAMano();
    estado->ComprobarHorario({kMiercoles, At(12, 0)});
  };
  Make();
  int scheduleChanges = 0;
  const Subscription listening = estado->ObserveSchedule([&scheduleChanges] { ++scheduleChanges; });
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(made, 1);
  EXPECT_FALSE(*runFlag) << "no worker, no run flag";

  estado->Habilitar(At(9, 0), At(18, 0));
  estado->ComprobarHorario({kMiercoles, At(12, 0)});  // asks for a worker: fails, reported once
  EXPECT_EQ(reports, 2);
  EXPECT_EQ(made, 2);
  EXPECT_FALSE(estado->Activo());
  EXPECT_TRUE(estado->HorarioVigente().habilitado) << "the clicks inside the report did nothing";
  EXPECT_EQ(scheduleChanges, 1) << "Habilitar alone";

  failCreation = false;
  whileReporting = nullptr;
  estado->ActivarAMano();
  Run();
  EXPECT_TRUE(estado->Activo());
  EXPECT_EQ(made, 3);
  EXPECT_EQ(Keys(), 2u);
  EXPECT_EQ(reports, 2);
}

TEST_F(KeepAwakeTest, TheWorkersEndShowsInactiveUnlessAFreshWorkerStartedMeanwhile) {
  Make();
  platforms.back()->FailCall(0, [] { throw std::runtime_error("no input"); });
  estado->Activar();
  Run();  // the worker failed, reported and ended; its notice is on its way
  EXPECT_TRUE(estado->Activo());
  EXPECT_FALSE(estado->LucesPermitidas());
  EXPECT_FALSE(*runFlag);

  // As the schedule check may do before the notice is handled: a fresh worker.
  estado->Desactivar();
  estado->Activar();
  EXPECT_EQ(made, 2);
  const int toldBefore = told;
  estado->FinHilo();  // the stale notice
  EXPECT_TRUE(estado->Activo());
  EXPECT_EQ(told, toldBefore);

  platforms.back()->FailCall(2, [] { throw std::runtime_error("no lights"); });
  Run(Ms{5000});
  estado->FinHilo();
  EXPECT_FALSE(estado->Activo());
  EXPECT_EQ(told, toldBefore + 1);
  EXPECT_FALSE(estado->Detener()) << "nothing left to stop";
}

TEST_F(KeepAwakeTest, ClosingStopsALiveWorkerFrozenOrNot) {
  for (bool active : {false, true}) {
    SCOPED_TRACE(active);
    Make();
    if (active) estado->Activar();
    Run();
    const std::size_t keys = Keys();
    EXPECT_TRUE(estado->Detener());
    EXPECT_FALSE(*runFlag);
    estado->Esperar(std::chrono::seconds{10});
    EXPECT_TRUE(clocks.back()->HasEnded());
    EXPECT_EQ(Keys(), keys);
    estado.reset();
  }
}

// The system is held awake exactly while active: every road in takes it, every road out lets it
// go, each once; a locked session lets it go only where the user allows sleep then, and closing
// lets it go for good.
TEST_F(KeepAwakeTest, TheSystemIsHeldExactlyWhileActiveAndLetGoOnEveryRoadOut) {
  struct Step {
    const char* what;
    std::function<void(KeepAwakeTest&)> act;
    bool held;
  };
  const auto manualOn = [](KeepAwakeTest& t) { t.estado->ActivarAMano(); };
  const std::vector<std::vector<Step>> roads = {
      {{"Activar by hand", manualOn, true},
       {"Desactivar by hand (the button, Esc, the menu)",
        [](KeepAwakeTest& t) { t.estado->DesactivarAMano(); }, false}},
      {{"the schedule switches on",
        [](KeepAwakeTest& t) {
          t.estado->Habilitar(At(9, 0), At(18, 0));
          t.estado->ComprobarHorario({kMiercoles, At(12, 0)});
        },
        true},
       {"the schedule switches off",
        [](KeepAwakeTest& t) {
          t.estado->ComprobarHorario({kMiercoles, At(19, 0)});
        },
        false}},
      {{"Activar", manualOn, true},
       {"the worker ends after an error",
        [](KeepAwakeTest& t) {
          t.platforms.back()->FailCall(2, [] { throw std::runtime_error("no lights"); });
          t.Run(Ms{5000});
          t.estado->FinHilo();
        },
        false}},
      {{"Activar", manualOn, true},
       {"closing", [](KeepAwakeTest& t) { t.estado->Detener(); }, false},
       {"nothing after closing", [](KeepAwakeTest& t) { t.estado->ActivarAMano(); }, false}},
      {{"locked while inactive",
        [](KeepAwakeTest& t) { t.estado->CambioDeSesion(Sesion::Bloqueada); }, false},
       {"Activar while locked", manualOn, true},
       {"sleep allowed while locked",
        [](KeepAwakeTest& t) { t.estado->PermitirSuspenderBloqueada(true); }, false},
       {"unlocked", [](KeepAwakeTest& t) { t.estado->CambioDeSesion(Sesion::Abierta); }, true},
       {"locked again", [](KeepAwakeTest& t) { t.estado->CambioDeSesion(Sesion::Bloqueada); },
        false},
       {"sleep no longer allowed",
        [](KeepAwakeTest& t) { t.estado->PermitirSuspenderBloqueada(false); }, true},
       {"disconnected", [](KeepAwakeTest& t) { t.estado->CambioDeSesion(Sesion::Desconectada); },
        true}},
  };
  for (const std::vector<Step>& road : roads) {
    Make();
    std::vector<bool> told;
    const Subscription holding = estado->ObserveRetencion([&told](bool h) { told.push_back(h); });
    std::vector<bool> expected;
    for (const Step& step : road) {
      SCOPED_TRACE(step.what);
      step.act(*this);
      EXPECT_EQ(estado->RetieneSistema(), step.held);
      if (expected.empty() ? step.held : expected.back() != step.held) {
        expected.push_back(step.held);
      }
      EXPECT_EQ(told, expected) << "told of each change, once";
    }
    estado->Detener();
    estado.reset();
  }
}

// What the views say under "Tizmo activo": a press that does not take, until one takes; the
// session's lock and disconnection, before anything else; nothing while inactive.
TEST_F(KeepAwakeTest, TheWarningFollowsThePressesAndTheSession) {
  Make();
  const int before = told;
  estado->TeclaLlego(false);
  EXPECT_EQ(estado->AvisoActual(), Aviso::Ninguno) << "a late report while inactive";
  EXPECT_EQ(told, before);

  estado->ActivarAMano();
  estado->TeclaLlego(true);
  EXPECT_EQ(estado->AvisoActual(), Aviso::Ninguno);
  const int active = told;
  estado->TeclaLlego(false);
  EXPECT_EQ(estado->AvisoActual(), Aviso::TeclaNoLlega);
  estado->TeclaLlego(false);
  EXPECT_EQ(told, active + 1) << "views told of the change alone";
  EXPECT_TRUE(estado->RetieneSistema()) << "held all the same";

  estado->CambioDeSesion(Sesion::Bloqueada);
  EXPECT_EQ(estado->AvisoActual(), Aviso::SesionBloqueada);
  estado->PermitirSuspenderBloqueada(true);
  EXPECT_EQ(estado->AvisoActual(), Aviso::SesionBloqueadaSuspender);
  estado->CambioDeSesion(Sesion::Desconectada);
  EXPECT_EQ(estado->AvisoActual(), Aviso::SesionDesconectada);
  estado->CambioDeSesion(Sesion::Abierta);
  EXPECT_EQ(estado->AvisoActual(), Aviso::TeclaNoLlega) << "still not taking";
  estado->TeclaLlego(true);
  EXPECT_EQ(estado->AvisoActual(), Aviso::Ninguno) << "the next press that takes clears it";

  estado->TeclaLlego(false);
  estado->DesactivarAMano();
  EXPECT_EQ(estado->AvisoActual(), Aviso::Ninguno);
  estado->ActivarAMano();
  EXPECT_EQ(estado->AvisoActual(), Aviso::Ninguno) << "a new activation judges its own presses";
}

// An activation for a while, under a wall clock of the test's own.
class LimitedActivation : public KeepAwakeTest {
 public:
  using SysClock = std::chrono::system_clock;
  static constexpr SysClock::time_point kFin = SysClock::time_point{} + std::chrono::hours(500'000);

  void Make() {
    KeepAwakeTest::Make();
    ended = estado->ObserveFin([this](const Limite& limite) {
      endings.push_back(limite);
      EXPECT_FALSE(estado->Activo()) << "the views are told first";
    });
    schedule = estado->ObserveSchedule([this] { ++scheduleChanges; });
  }
  // Every road out leaves the program inactive with no limit, the worker frozen and the
  // schedule out of force.
  void ExpectInactiveWithNoLimit() const {
    EXPECT_FALSE(estado->Activo());
    EXPECT_EQ(estado->LimiteActual().tipo, Limite::Tipo::Ninguno);
    EXPECT_FALSE(estado->LucesPermitidas()) << "the worker frozen";
    EXPECT_FALSE(estado->HorarioVigente().habilitado);
  }

  Subscription ended;
  Subscription schedule;
  std::vector<Limite> endings;
  int scheduleChanges = 0;
};

TEST_F(LimitedActivation, EndsAtItsWallClockTimeAndNotBeforeWhateverTheClockDid) {
  using std::chrono::hours;
  using std::chrono::milliseconds;
  struct Case {
    const char* what;
    std::vector<SysClock::time_point> looks;  // the once-a-second looks, in order
    std::size_t endsAt;                       // the look that ends it (looks.size(): none)
  };
  const Case cases[] = {
      {"exactly at its end", {kFin - milliseconds(1001), kFin - milliseconds(1), kFin}, 2},
      {"a clock set back runs on to the end",
       {kFin - hours(1), kFin - hours(3), kFin - milliseconds(1), kFin + milliseconds(999)},
       3},
      {"a clock set forward past the end", {kFin - hours(2), kFin + hours(1)}, 1},
      {"a resume long after the end", {kFin - milliseconds(500), kFin + hours(9)}, 1},
      {"not yet", {kFin - hours(24), kFin - milliseconds(1)}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Make();
    estado->Restaurar({.desde = At(8, 0), .hasta = At(18, 0), .habilitado = true});
    estado->ActivarHasta(kFin);
    ASSERT_TRUE(estado->Activo());
    EXPECT_EQ(estado->LimiteActual(),
              (Limite{.tipo = Limite::Tipo::Hora, .fin = kFin, .proceso = {}}));
    EXPECT_FALSE(estado->HorarioVigente().habilitado)
        << "a manual choice: the schedule out of force";
    EXPECT_EQ(scheduleChanges, 1);
    // Outside the schedule's window, which is no longer in force.
    estado->ComprobarHorario({kMiercoles, At(20, 0)});
    for (std::size_t i = 0; i < c.looks.size(); ++i) {
      estado->ComprobarFin(c.looks[i]);
      EXPECT_EQ(estado->Activo(), i < c.endsAt) << "after look " << i;
    }
    if (c.endsAt < c.looks.size()) {
      ExpectInactiveWithNoLimit();
      EXPECT_EQ(scheduleChanges, 1) << "the end is no change of the schedule to remember";
      ASSERT_EQ(endings.size(), 1u);
      EXPECT_EQ(endings[0].tipo, Limite::Tipo::Hora);
      EXPECT_EQ(endings[0].fin, kFin);
    } else {
      EXPECT_TRUE(endings.empty());
    }
    estado->Detener();
    estado.reset();
    endings.clear();
    scheduleChanges = 0;
  }
}

// The once-a-second look: the end in time, then the schedule, from one moment; a new day retells
// the views while an end in time runs (its "mañana" may have become today), and only then.
TEST_F(LimitedActivation, TheLookEndsTheEndRunsTheScheduleAndTellsANewDay) {
  using std::chrono::hours;
  Make();
  estado->ActivarHasta(kFin);
  int before = told;
  estado->Mirar({.dia = kMiercoles, .hora = At(23, 59), .reloj = kFin - hours(8)});
  EXPECT_EQ(told, before) << "the first look tells nothing";
  estado->Mirar({.dia = kMiercoles, .hora = At(23, 59, 30), .reloj = kFin - hours(8)});
  EXPECT_EQ(told, before) << "the same day tells nothing";
  estado->Mirar({.dia = kMiercoles + 1, .hora = At(0, 0), .reloj = kFin - hours(7)});
  EXPECT_EQ(told, before + 1) << "a new day while an end in time runs";
  EXPECT_TRUE(estado->Activo());
  estado->Mirar({.dia = kMiercoles + 1, .hora = At(7, 0), .reloj = kFin});
  ExpectInactiveWithNoLimit();
  EXPECT_EQ(endings.size(), 1u);

  // With no end in time, a new day tells nobody; the schedule acts in the same look.
  estado->Habilitar(At(8, 0), At(18, 0));
  before = told;
  estado->Mirar({.dia = kMiercoles + 2, .hora = At(7, 59), .reloj = kFin + hours(24)});
  EXPECT_EQ(told, before);
  estado->Mirar({.dia = kMiercoles + 2, .hora = At(8, 0), .reloj = kFin + hours(24)});
  EXPECT_TRUE(estado->Activo()) << "the schedule acted";

  // A look while the program closes makes no worker again.
  estado->DesactivarAMano();
  estado->Habilitar(At(0, 0), At(23, 59));
  const int madeBefore = made;
  estado->Detener();
  estado->Esperar(std::chrono::milliseconds(1000));
  estado->Mirar({.dia = kMiercoles + 2, .hora = At(12, 0), .reloj = kFin + hours(28)});
  EXPECT_FALSE(estado->Activo());
  EXPECT_EQ(made, madeBefore);
}

TEST_F(LimitedActivation, EndsWithItsProcessAndOnlyThen) {
  Make();
  estado->ActivarMientras(L"build.exe");
  EXPECT_EQ(estado->LimiteActual(),
            (Limite{.tipo = Limite::Tipo::Proceso, .proceso = L"build.exe"}));
  estado->ComprobarFin(kFin + std::chrono::hours(1'000'000));
  EXPECT_TRUE(estado->Activo()) << "a process's activation has no time";
  estado->TerminoProceso();
  ExpectInactiveWithNoLimit();
  ASSERT_EQ(endings.size(), 1u);
  EXPECT_EQ(endings[0].proceso, L"build.exe");

  // A time's activation does not end with a process, nor a manual one with either.
  estado->ActivarHasta(kFin);
  estado->TerminoProceso();
  EXPECT_TRUE(estado->Activo());
  estado->ActivarAMano();
  estado->ComprobarFin(kFin);
  estado->TerminoProceso();
  EXPECT_TRUE(estado->Activo());
  EXPECT_EQ(endings.size(), 1u);
}

TEST_F(LimitedActivation, EveryOtherRoadEndsItWithoutAWord) {
  struct Road {
    const char* what;
    std::function<void(LimitedActivation&)> take;
    bool active;  // after it
  };
  const Road roads[] = {
      {"Activar: active with no end", [](auto& t) { t.estado->ActivarAMano(); }, true},
      {"Desactivar", [](auto& t) { t.estado->DesactivarAMano(); }, false},
      {"another activation for a while", [](auto& t) { t.estado->ActivarMientras(L"otro.exe"); },
       true},
      {"the schedule put in force, its window now",
       [](auto& t) {
         t.estado->Habilitar(At(0, 0), At(23, 59));
         t.estado->ComprobarHorario({kMiercoles, At(12, 0)});
       },
       true},
      {"the schedule put in force, outside its window",
       [](auto& t) {
         t.estado->Habilitar(At(1, 0), At(2, 0));
         t.estado->ComprobarHorario({kMiercoles, At(12, 0)});
       },
       false},
      {"the worker's end after an error",
       [](auto& t) {
         t.platforms.back()->FailCall(2, [] { throw std::runtime_error("no lights"); });
         t.Run(Ms{5000});
         t.estado->FinHilo();
       },
       false},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.what);
    Make();
    estado->ActivarHasta(kFin);
    Run();
    road.take(*this);
    EXPECT_EQ(estado->Activo(), road.active);
    EXPECT_NE(estado->LimiteActual().fin, kFin);
    estado->ComprobarFin(kFin);
    EXPECT_EQ(estado->Activo(), road.active) << "the old end still acted";
    EXPECT_TRUE(endings.empty()) << "told of an end that did not come";
    estado->Detener();
    estado.reset();
  }
}

TEST_F(LimitedActivation, AWorkerThatCannotBeMadeChangesNothing) {
  Make();
  estado->Restaurar({.desde = At(8, 0), .hasta = At(18, 0), .habilitado = true});
  estado->Detener();
  estado->Esperar(std::chrono::milliseconds(1000));
  failCreation = true;
  estado.reset();
  Make();
  ASSERT_EQ(reports, 1);
  estado->Restaurar({.desde = At(8, 0), .hasta = At(18, 0), .habilitado = true});
  estado->ActivarHasta(kFin);
  EXPECT_FALSE(estado->Activo());
  EXPECT_EQ(estado->LimiteActual().tipo, Limite::Tipo::Ninguno);
  EXPECT_TRUE(estado->HorarioVigente().habilitado) << "the schedule stays in force";
  EXPECT_EQ(scheduleChanges, 0);
}

// The programs the user listed: active while one of them runs, as the schedule is inside its hours.
class ListedPrograms : public LimitedActivation {
 public:
  void Make() {
    LimitedActivation::Make();
    listChanged = estado->ObserveProgramas([this] { ++listChanges; });
  }
  // An end in time would read "17:45"; the schedule's is its own.
  std::wstring Texto() const {
    return TextoDelEstado(*estado, {.hora = L"17:45", .manana = false});
  }

  Subscription listChanged;
  int listChanges = 0;
};

TEST_F(ListedPrograms, TheListHoldsEachNameOnceWhateverItsCase) {
  Make();
  estado->RestaurarProgramas({L"obs64.exe", L"Backup.exe", L"OBS64.EXE"});
  EXPECT_EQ(estado->Programas(), (std::vector<std::wstring>{L"obs64.exe", L"Backup.exe"}));
  EXPECT_EQ(listChanges, 0) << "what an earlier run left is nobody's news";
  estado->Vigilar(L"BACKUP.exe");
  EXPECT_EQ(listChanges, 0) << "already there";
  estado->Vigilar(L"Ñandú.exe");
  estado->Vigilar(L"ñANDÚ.EXE");
  EXPECT_EQ(listChanges, 1);
  estado->Olvidar(L"OBS64.exe");
  estado->Olvidar(L"nada.exe");
  EXPECT_EQ(estado->Programas(), (std::vector<std::wstring>{L"Backup.exe", L"Ñandú.exe"}));
  EXPECT_EQ(listChanges, 2);
  EXPECT_FALSE(estado->Activo()) << "a list alone switches nothing on";
}

TEST_F(ListedPrograms, ActiveWhileOneRunsAndAChoiceByHandHoldsUntilTheyChange) {
  Make();
  estado->RestaurarProgramas({L"obs64.exe", L"backup.exe"});
  estado->EnMarcha({L"OBS64.exe"});
  EXPECT_TRUE(estado->Activo());
  EXPECT_EQ(estado->MotivoActual(), Motivo::Programas);
  EXPECT_EQ(Texto(), L"Tizmo activo mientras se ejecute OBS64.exe");
  EXPECT_EQ(scheduleChanges, 0) << "no choice of the user's";

  estado->EnMarcha({L"OBS64.exe", L"backup.exe"});
  estado->EnMarcha({L"backup.exe"});
  EXPECT_TRUE(estado->Activo()) << "one still runs";
  EXPECT_EQ(Texto(), L"Tizmo activo mientras se ejecute backup.exe");

  // Switched off by hand: it holds while the same ones run, and gives way when they change.
  estado->DesactivarAMano();
  estado->EnMarcha({L"backup.exe"});
  EXPECT_FALSE(estado->Activo());
  estado->EnMarcha({L"OBS64.exe", L"backup.exe"});
  EXPECT_TRUE(estado->Activo());

  // An activation for a while gives way too: its end would switch off while one runs.
  estado->ActivarHasta(kFin);
  estado->EnMarcha({L"OBS64.exe"});
  EXPECT_EQ(estado->LimiteActual().tipo, Limite::Tipo::Ninguno);
  estado->ComprobarFin(kFin);
  EXPECT_TRUE(estado->Activo());
  EXPECT_TRUE(endings.empty());

  estado->EnMarcha({});
  ExpectInactiveWithNoLimit();
  EXPECT_TRUE(endings.empty()) << "no end of an activation for a while to tell";
  EXPECT_EQ(Texto(), L"Tizmo inactivo");

  // Switched on by hand with none running: no end until the listed ones change.
  estado->ActivarAMano();
  EXPECT_EQ(estado->MotivoActual(), Motivo::AMano);
  estado->EnMarcha({L"backup.exe"});
  estado->EnMarcha({});
  EXPECT_FALSE(estado->Activo());
}

TEST_F(ListedPrograms, BesideTheScheduleEachKeepsItActiveInItsOwnTime) {
  using std::chrono::hours;
  using std::chrono::minutes;
  Make();
  estado->Habilitar(At(8, 0), At(18, 0));
  const auto reloj = kFin - hours(100);
  estado->Mirar({.dia = kMiercoles, .hora = At(7, 0), .reloj = reloj});
  estado->EnMarcha({L"obs64.exe"});
  estado->Mirar({.dia = kMiercoles, .hora = At(7, 0, 1), .reloj = reloj});
  EXPECT_TRUE(estado->Activo()) << "outside its hours the schedule lets the program run on";
  estado->Mirar({.dia = kMiercoles, .hora = At(9, 0), .reloj = reloj + hours(2)});
  estado->EnMarcha({});
  EXPECT_TRUE(estado->Activo()) << "inside its hours the schedule holds it";
  EXPECT_TRUE(estado->HorarioVigente().habilitado);
  EXPECT_EQ(estado->MotivoActual(), Motivo::Horario);
  EXPECT_EQ(Texto(), L"Tizmo activo hasta las 18:00") << "the window's end";

  estado->EnMarcha({L"obs64.exe"});
  estado->Mirar({.dia = kMiercoles, .hora = At(18, 0), .reloj = reloj + hours(11)});
  EXPECT_TRUE(estado->Activo()) << "past its hours while one runs";
  estado->EnMarcha({});
  EXPECT_FALSE(estado->Activo());
  EXPECT_TRUE(estado->HorarioVigente().habilitado) << "the schedule stays in force";

  // A window across midnight: its end is tomorrow's.
  estado->Habilitar(At(22, 0), At(2, 30));
  estado->Mirar({.dia = kMiercoles, .hora = At(23, 0), .reloj = reloj + hours(16)});
  EXPECT_EQ(estado->MotivoActual(), Motivo::Horario);
  EXPECT_EQ(Texto(), L"Tizmo activo hasta mañana a las 02:30");
  estado->Mirar({.dia = kMiercoles + 1, .hora = At(0, 0), .reloj = reloj + hours(17)});
  EXPECT_EQ(Texto(), L"Tizmo activo hasta las 02:30");
}

TEST_F(ListedPrograms, NothingChangesWhileClosing) {
  Make();
  estado->Detener();
  estado->EnMarcha({L"obs64.exe"});
  EXPECT_FALSE(estado->Activo());
}

}  // namespace
}  // namespace engine::testing

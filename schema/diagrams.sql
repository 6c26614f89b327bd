-- The graphical antenna-diagram file: the diagrams filed for each notice's
-- beams, with the network header the notice is filed under.

-- One network header per notice.
CREATE TABLE hv_network (
  ntc_id INTEGER NOT NULL PRIMARY KEY,
  sat_name TEXT NOT NULL,
  ntf_rsn TEXT NOT NULL,
  adm TEXT NOT NULL
);

-- One row per diagram: a beam (name, emission or reception, polarisation),
-- a service area (0 for diagrams that are not per area) and a type.
CREATE TABLE hv_diagram (
  diag_id INTEGER NOT NULL PRIMARY KEY,
  ntc_id INTEGER NOT NULL REFERENCES hv_network (ntc_id),
  beam_name TEXT NOT NULL,
  emi_rcp TEXT NOT NULL CHECK (emi_rcp IN ('E', 'R')),
  polariz TEXT NOT NULL CHECK (polariz IN ('C', 'X')),
  area_no INTEGER NOT NULL DEFAULT 0,
  diag_type TEXT NOT NULL,
  UNIQUE (ntc_id, beam_name, emi_rcp, polariz, area_no, diag_type)
);

CREATE INDEX hv_diagram_beam ON hv_diagram (ntc_id, beam_name, emi_rcp, polariz);

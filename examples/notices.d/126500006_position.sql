-- 126500006 POLARIS-LEO: a deliberate error for the non-geostationary
-- system validator: an exclusion zone of 95 degrees (non_geo.x_zone
-- beyond 0 to 90).
UPDATE non_geo SET x_zone = 95 WHERE ntc_id = 126500006;

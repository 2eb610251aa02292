<?xml version="1.0" encoding="UTF-8"?>
<!-- CRMtoERP_Reklamacja.xsl 1.0: reklamacja z systemu CRM do interfejsu systemu ERP -->
<!-- A CRM complaint (TCRMDokumentMagObject) becomes an ERP warehouse
     document (TERPDokumentMagObject) for the ERP's staging interface. Where
     each value comes from:
       DokumentMag           the CRM object's kind
       KolejkaId             the CRM document's id (DMG_ID): the number of
                             the staging record, which ties its lines to
                             its header; unique, as the CRM's ids are
       EXID                  the CRM document's id again: staging key 1, and
                             what the queue compares with the id it collected
       ID                    the ERP identifier the CRM holds (DMG_EXID),
                             for the messages only
       Numer, Uwagi, dates   as the CRM wrote them
       AgentId               the ERP code of the document's rep (RepEXID)
       KlientId              the ERP id of the customer (KlientEXID)
       PlatnikId             the ERP id of the payer (PlatnikEXID) when the
                             document has one; left out otherwise, so the
                             customer pays
     Positions: ProduktID is the ERP product id of the position's product
     (ProduktEXID), Jednostka and JednostkaName the ERP unit symbol
     (JednostkaEXID). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" indent="yes" encoding="ISO-8859-2" omit-xml-declaration="yes"/>

  <xsl:variable name="doc" select="/classes/class[@classname='TCRMDokumentMagObject']/properties"/>

  <!-- One property named $name with the type and text of the source property $from. -->
  <xsl:template name="copy">
    <xsl:param name="name"/>
    <xsl:param name="from"/>
    <property name="{$name}">
      <xsl:attribute name="type">
        <xsl:choose>
          <xsl:when test="$from/@type"><xsl:value-of select="$from/@type"/></xsl:when>
          <xsl:otherwise>String</xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <xsl:value-of select="$from"/>
    </property>
  </xsl:template>

  <xsl:template match="/">
    <classes>
      <class classname="TERPDokumentMagObject" name="TERPDokumentMagObject">
        <properties>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">DokumentMag</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='DokumentMag']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">KolejkaId</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='ID']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">ID</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='EXID']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">EXID</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='ID']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">Numer</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='Numer']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">AgentId</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='RepEXID']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">KlientId</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='KlientEXID']"/>
          </xsl:call-template>
          <xsl:if test="string($doc/property[@name='PlatnikEXID']) != ''">
            <xsl:call-template name="copy">
              <xsl:with-param name="name">PlatnikId</xsl:with-param>
              <xsl:with-param name="from" select="$doc/property[@name='PlatnikEXID']"/>
            </xsl:call-template>
          </xsl:if>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">DataWystawienia</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='DataWystawienia']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">DataRealizacji</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='DataRealizacji']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">Uwagi</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='Uwagi']"/>
          </xsl:call-template>
          <property name="Pozycje" type="Object" class="TERPDokumentMagPozycjeCollection">
            <class classname="TERPDokumentMagPozycjeCollection" name="Pozycje">
              <customdata>
                <xsl:for-each select="$doc/property[@name='Pozycje']/class/customdata/class">
                  <xsl:variable name="p" select="properties"/>
                  <class classname="TERPDokumentMagPozycjeCollectionItem" name="Item_{position()}">
                    <properties>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">ProduktID</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='ProduktEXID']"/>
                      </xsl:call-template>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">Ilosc</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='Ilosc']"/>
                      </xsl:call-template>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">Jednostka</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='JednostkaEXID']"/>
                      </xsl:call-template>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">JednostkaName</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='JednostkaEXID']"/>
                      </xsl:call-template>
                    </properties>
                  </class>
                </xsl:for-each>
              </customdata>
            </class>
          </property>
        </properties>
      </class>
    </classes>
  </xsl:template>
</xsl:stylesheet>
